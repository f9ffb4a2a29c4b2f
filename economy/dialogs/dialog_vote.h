// DialogVote: asks the player to rate the game; rating opens the store page.
#pragma once

#include "engine/scene/component.h"

class DialogVote : public px::Component {
 public:
  px::Ref<px::Node> panel;
  px::Ref<px::Node> rateButton;

  void OnClickVote();
  void OnClickClose();

 protected:
  void Awake() override;
};

px::Node& MakeDialogVote(px::Node& parent);
