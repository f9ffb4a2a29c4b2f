#include "app/gallery/gallery_scene.h"

#include "engine/scene/app.h"
#include "engine/scene/scene_manager.h"

void RegisterGalleryScene(px::App& app) {
  app.scenes().Register("Gallery", [](px::App& a) { a.CreateNode("Canvas"); });
}
