// ScoreCounter: the score label of a 2048 scene. The shown number catches up with the real score
// a little every frame, so a combine's points roll in rather than jump.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/text.h"

class ScoreCounter : public px::Component {
 public:
  // Seconds the shown number takes to reach a new score.
  static constexpr float CATCH_UP_SECONDS = 0.35f;

  px::Ref<px::Text> text;

  // The score to show; `immediately` skips the catch-up (a new or restored game).
  void SetScore(int score, bool immediately = false);
  int Target() const { return target_; }
  int Shown() const { return shown_; }

 protected:
  void Update() override;

 private:
  void Show();

  int target_ = 0;
  int shown_ = 0;
  float step_ = 0;
  float carry_ = 0;
};
