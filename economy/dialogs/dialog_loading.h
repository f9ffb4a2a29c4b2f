// DialogLoading: a "please wait" panel with a text and five dots that pulse in turn.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

class DialogLoading : public px::Component {
 public:
  static constexpr float DOT_REST_ALPHA = 0.5f;

  px::Ref<px::Text> text;
  px::Ref<px::Node> background;  // holds the dots "1" .. "5"
  px::Ref<px::CanvasGroup> group;

  void SetLoadingText(const std::string& txt);
  void StartAnimation();
  void StopAnimation();

 protected:
  void Awake() override;
};

px::Node& MakeDialogLoading(px::Node& parent);
