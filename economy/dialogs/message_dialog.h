// MessageDialog, the toast of a scene or dialog: a short notice ("Not enough coins.") that rises
// into place, stays, and fades. Every toast shares one animation id, so a new message anywhere
// ends the fade of any other. ScoreAddText: the floating "+score" of a score gain.
#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"

class MessageDialog : public px::Component {
 public:
  static constexpr int64_t TOAST_TWEEN_ID = 20001;

  px::Ref<px::CanvasGroup> panel;
  px::Ref<px::Text> messageText;

  void ShowMessage(const std::string& msg);
  const std::string& LastMessage() const { return lastMessage_; }

 protected:
  void Awake() override;

 private:
  px::Co ShowAtEndOfFrame(std::string msg);
  px::Vec2 textPlace_{};
  bool placed_ = false;
  std::string lastMessage_;
};

// A toast under `parent`, placed at `y`.
MessageDialog& MakeMessageDialog(px::Node& parent, float y = 0);

class ScoreAddText : public px::Component {
 public:
  static constexpr float RISE = 100;       // how far it rises
  static constexpr float HEIGHT = 90;      // its text box
  static constexpr float END_SCALE = 1.5f;
  // How far above its start the pop-up's top reaches at the end of its rise.
  static constexpr float REACH = RISE + HEIGHT * END_SCALE / 2;

  // "+score" at (x, y) of its parent, rising and fading, then gone.
  void ShowScore(float x, float y, int score);
};

// A floating score text under `layer`, shown at once.
ScoreAddText& SpawnScoreAddText(px::Node& layer, float x, float y, int score);
