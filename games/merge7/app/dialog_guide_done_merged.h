// DialogGuideDoneMerged: closes the guided first game of Merge 7; its play button marks the
// guide done and starts the first real game.
#pragma once

#include <string>

#include "engine/scene/component.h"

class DialogGuideDoneMerged : public px::Component {
 public:
  static constexpr float PANEL_Y = 80.0f;

  px::Ref<px::Node> dialogTransform;
  px::Ref<px::Node> btnPlay;
  std::string gameName;

  void SetGame(std::string name) { gameName = std::move(name); }
  void OnClickPlay();

 protected:
  void Awake() override;
};

px::Node& MakeDialogGuideDoneMerged(px::Node& parent);
