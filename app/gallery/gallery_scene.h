// "Gallery": a scene that shows the theme: every button kind, the number block colours, the
// dice, the tube styles, a mask, a tween and one label in each language.
#pragma once

namespace px {
class App;
}

void RegisterGalleryScene(px::App& app);
