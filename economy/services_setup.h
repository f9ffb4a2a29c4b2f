// The app-wide services, each on its own persistent node: created by the loading scene (and by
// any scene started directly); the first of each stays, later copies destroy themselves.
#pragma once

namespace px {
class App;
}

void CreateAppServices(px::App& app);
