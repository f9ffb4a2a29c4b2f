#include "services/platform/game_review_manager.h"

#include "app/core/user_data.h"
#include "services/platform/global_manager.h"
#include "engine/scene/app.h"
#include "engine/scene/single_instance.h"
#include "platform/services/platform_services.h"

GameReviewManager& GameReviewManager::GetInstance() {
  px::App& app = px::App::Current();
  if (auto* existing = px::SingleInstance<GameReviewManager>(app)) return *existing;
  return app.CreateNode("GameReviewManager").AddComponent<GameReviewManager>();
}

void GameReviewManager::Awake() { px::KeepFirstInstance(*this); }

px::Co GameReviewManager::ShowNativeReview() {
  px::ReviewService& review = *px::Platform(app()).review;
  // Answers may come later; the sequence waits for each. A callback that outlives this manager
  // finds it gone through the Ref.
  px::Ref<GameReviewManager> self = this;
  requested_ = launched_ = Answer::WAITING;
  review.RequestReviewFlow([self](bool ok) {
    if (auto* me = self.Get()) me->requested_ = ok ? Answer::OK : Answer::FAILED;
  });
  co_await px::WaitUntil([this] { return requested_ != Answer::WAITING; });
  if (requested_ != Answer::OK) co_return;
  review.LaunchReviewFlow([self](bool ok) {
    if (auto* me = self.Get()) me->launched_ = ok ? Answer::OK : Answer::FAILED;
  });
  co_await px::WaitUntil([this] { return launched_ != Answer::WAITING; });
  if (launched_ == Answer::OK) {
    GlobalManager::SetShowAdOnResume(false);
    UserData::SetVoted(true);
  }
}
