#include "services/platform/play_service_rank.h"

#include <exception>

#include "app/core/game_table.h"
#include "services/platform/global_manager.h"
#include "app/core/settings.h"
#include "engine/scene/app.h"
#include "engine/scene/single_instance.h"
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
  const GameEntry* game = GameTable::ByName(gameName);
  if (!game || !game->leaderboardScore) return {};
  const auto& boards = GameSettings::Get().leaderboards;
  auto it = boards.find(gameName);
  return it == boards.end() ? std::string() : it->second;
}

void PlayServiceRank::AddScoreToLeaderBoard(std::string_view gameName, int64_t score) {
  px::GameServices& games = *px::Platform(app()).games;
  if (!games.IsSignedIn()) return;
  games.ReportScore(BoardId(gameName), score);
}

void PlayServiceRank::UploadAllScores() {
  px::GameServices& games = *px::Platform(app()).games;
  for (const GameEntry& game : GameTable::Entries()) {
    if (!game.leaderboardScore) continue;
    int64_t score = game.leaderboardScore();
    if (score > 0) games.ReportScore(BoardId(game.gameName), score);
  }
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
