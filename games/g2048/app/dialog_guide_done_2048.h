// DialogGuideDone2048: closes the first-play guide of a 2048 game; its play button marks the
// guide done and starts the first real game of `gameName` ("Drop_2048" or "Shoot_2048").
#pragma once

#include <string>

#include "engine/scene/component.h"

class DialogGuideDone2048 : public px::Component {
 public:
  static constexpr float PANEL_Y = 80.0f;

  px::Ref<px::Node> dialogTransform;
  px::Ref<px::Node> btnPlay;
  std::string gameName;

  void OnClickPlay();

 protected:
  void Awake() override;
};

px::Node& MakeDialogGuideDone2048(px::Node& parent);
