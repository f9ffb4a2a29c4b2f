/*
 * Fetches the service set from the given App's state, or the current App's.
 */
#include "platform/services/platform_services.h"

#include "engine/scene/app.h"

namespace px {

PlatformServices& Platform(App& app) { return app.State<PlatformServices>(); }
PlatformServices& Platform() { return Platform(App::Current()); }

}  // namespace px
