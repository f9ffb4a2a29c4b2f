#include "services/platform/game_review_manager.h"

#include <memory>

#include "app/core/user_data.h"
#include "app/global_manager.h"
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
  // Answers may come later; the sequence waits for each.
  auto requested = std::make_shared<int>(0);  // 0 waiting, 1 ok, 2 failed
  review.RequestReviewFlow([requested](bool ok) { *requested = ok ? 1 : 2; });
  co_await px::WaitUntil([requested] { return *requested != 0; });
  if (*requested != 1) co_return;
  auto launched = std::make_shared<int>(0);
  review.LaunchReviewFlow([launched](bool ok) { *launched = ok ? 1 : 2; });
  co_await px::WaitUntil([launched] { return *launched != 0; });
  if (*launched == 1) {
    GlobalManager::SetShowAdOnResume(false);
    UserData::SetVoted(true);
  }
}
