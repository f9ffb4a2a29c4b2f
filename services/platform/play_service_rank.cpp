#include "services/platform/play_service_rank.h"

#include <exception>

#include "app/core/settings.h"
#include "app/global_manager.h"
#include "engine/scene/app.h"
#include "engine/scene/single_instance.h"
#include "games/g2048/app/data_2048_utils.h"
#include "games/merge7/data_merged_utils.h"
#include "games/watersort/app/data_water_utils.h"
#include "platform/services/platform_services.h"

PlayServiceRank& PlayServiceRank::GetInstance() {
  px::App& app = px::App::Current();
  if (auto* existing = px::SingleInstance<PlayServiceRank>(app)) return *existing;
  return app.CreateNode("PlayServiceRank").AddComponent<PlayServiceRank>();
}

void PlayServiceRank::Awake() {
  if (!px::KeepFirstInstance(*this)) return;
  px::Platform(app()).games->Activate();
}

std::string PlayServiceRank::BoardId(std::string_view gameName) {
  const GameSettings& s = GameSettings::Get();
  if (gameName == "Drop_2048") return s.leaderboardDrop2048;
  if (gameName == "Merged") return s.leaderboardMerged;
  if (gameName == "WaterSort") return s.leaderboardWaterSort;
  return {};
}

void PlayServiceRank::AddScoreToLeaderBoard(std::string_view gameName, int64_t score) {
  px::GameServices& games = *px::Platform(app()).games;
  if (!games.IsSignedIn()) return;
  games.ReportScore(BoardId(gameName), score);
}

void PlayServiceRank::UploadAllScores() {
  px::GameServices& games = *px::Platform(app()).games;
  int drop = DataDrop2048Utils::Get().BestScore();
  int merged = DataMergedUtils::GetBestScore();
  int level = DataWaterUtils::GetCurrentLevel();
  if (drop > 0) games.ReportScore(BoardId("Drop_2048"), drop);
  if (merged > 0) games.ReportScore(BoardId("Merged"), merged);
  if (level > 0) games.ReportScore(BoardId("WaterSort"), level);
}

void PlayServiceRank::ShowLeaderBoard() {
  px::GameServices& games = *px::Platform(app()).games;
  if (!games.IsSignedIn()) {
    px::Ref<PlayServiceRank> self = this;
    try {
      games.SignIn([self](bool ok) {
        PlayServiceRank* me = self.Get();
        if (!me) return;
        if (!ok) {
          me->app().log().Info("leaderboard sign-in failed");
          return;
        }
        if (!me->IsScoreInited()) {
          me->UploadAllScores();
          me->SetScoreInited(true);
        }
      });
    } catch (const std::exception& e) {
      app().log().Warn(std::string("leaderboard sign-in failed: ") + e.what());
    }
    return;
  }
  UploadAllScores();
  GlobalManager::SetShowAdOnResume(false);
  games.ShowLeaderboards();
}

bool PlayServiceRank::IsScoreInited() const { return app().prefs().GetInt(KEY_LEADERBOARD_INIT, 0) == 1; }
void PlayServiceRank::SetScoreInited(bool inited) { app().prefs().SetInt(KEY_LEADERBOARD_INIT, inited ? 1 : 0); }
