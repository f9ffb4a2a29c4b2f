// LoadingScene: the first scene, and the one every scene change passes through. When created it
// starts every profile store, records today's login and fits itself to the screen; when it starts
// it loads the scene the last routing call asked for, or on a cold start the default game of the
// game table until its guide is done, the menu after that. It shows nothing of its own.
#pragma once

#include <memory>

#include "engine/flow/co.h"
#include "engine/scene/component.h"
#include "engine/scene/scene_manager.h"

class LoadingScene : public px::Component {
 public:
  // The scene the loading scene goes on to now.
  static std::string ChooseTarget();

 protected:
  void Awake() override;
  void Start() override;

 private:
  px::Co LoadTarget();
  std::shared_ptr<px::AsyncOperation> async;
};

// Builds the loading scene: its canvas, the component, and the app-wide services.
void BuildLoadingScene(px::App& app);
