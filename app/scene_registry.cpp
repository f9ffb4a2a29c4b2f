#include "app/scene_registry.h"

#include "app/gallery/gallery_scene.h"
#include "engine/scene/app.h"

void RegisterAllScenes(px::App& app) { RegisterGalleryScene(app); }

void RegisterAllBots(px::App&) {}
