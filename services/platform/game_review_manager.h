// GameReviewManager: the in-app review prompt. A review that ran to its end marks the player as
// having rated.
#pragma once

#include "engine/flow/co.h"
#include "engine/scene/component.h"

class GameReviewManager : public px::Component {
 public:
  static GameReviewManager& GetInstance();
  void ShowRateUs() { StartCoroutine(ShowNativeReview()); }
  px::Co ShowNativeReview();

 protected:
  void Awake() override;

 private:
  enum class Answer { WAITING, OK, FAILED };
  Answer requested_ = Answer::WAITING;
  Answer launched_ = Answer::WAITING;
};
