// The Latin face of each font role, as the theme names them ("fonts": {"bold":
// "NotoSans-Bold.ttf"}); the built-in faces where the theme is missing, unreadable or silent.
#pragma once

#include "platform/sdl/text/font_library.h"

namespace px {

class App;

FontRoles ThemeFontRoles(App& app);

}  // namespace px
