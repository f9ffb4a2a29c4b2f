#include "app/core/user_data.h"

#include <algorithm>

#include "app/core/game_config.h"
#include "base/int_list.h"
#include "app/core/utils.h"
#include "economy/daily/daily_task_utils.h"
#include "engine/scene/app.h"
#include "games/g2048/app/data_2048_utils.h"
#include "services/haptics/haptics.h"

namespace {

constexpr const char* KEY_SOUND = "KEY_SOUND";
constexpr const char* KEY_VIBRATE = "KEY_VIBRATE";
constexpr const char* KEY_GOODS_COIN = "KEY_GOODS_COIN";
constexpr const char* KEY_1010_BEST = "KEY_1010_BEST";
constexpr const char* KEY_1010_UNLOCK_SHAPES = "KEY_1010_UNLOCK_SHAPES";
constexpr const char* KEY_QUEST_NOTIFY = "KEY_QUEST_NOTIFY";
constexpr const char* KEY_LOGIN_DAYS = "KEY_LOGIN_DAYS";
constexpr const char* KEY_VOTED = "KEY_VOTED";
constexpr const char* KEY_OPEN_TIME = "KEY_OPEN_TIME";
constexpr const char* KEY_WATCH_AD_TIME = "KEY_WATCH_AD_TIME";
constexpr const char* KEY_HAMMER_USE = "KEY_HAMMER_USE";
constexpr const char* KEY_PLAY_TIMES = "KEY_PLAY_TIMES";
constexpr const char* KEY_1010_BOARD = "KEY_1010_BOARD";
constexpr const char* KEY_1010_SHAPE = "KEY_1010_SHAPE";
constexpr const char* KEY_1010_GAMEOVER = "KEY_1010_GAMEOVER";
constexpr const char* KEY_1010_SCORE = "KEY_1010_SCORE";
constexpr const char* KEY_1010_REVIVE_TIME = "KEY_1010_REVIVE_TIME";
constexpr const char* KEY_1010_STAR_REVIVE = "KEY_1010_STAR_REVIVE";
constexpr const char* KEY_COMPLETE_TIME = "KEY_COMPLETE_TIME";

// Launch counts on which the rating dialog may open by itself.
constexpr int kVoteOnLaunch[] = {3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 35, 40, 45};
constexpr int kGamesBeforeVote = 3;

struct State {
  bool dataInited = false;
  bool restoreGame = false;
  bool appOpen = true;
  bool loginCalled = false;
  bool firstLoginToday = false;
  bool soundEnable = true;
  bool vibrateEnable = true;
  int coinAmount = GameConfig::DEFAULT_COIN_AMOUNT;
  int bestScore = 0;
  std::vector<int> unlockedGroups;
  std::vector<int> notifiedQuestIDs;
  std::vector<int> loginDays;
};

State& S() { return px::App::Current().State<State>(); }
px::Prefs& P() { return px::App::Current().prefs(); }
std::string Key(const char* prefix, std::string_view game) { return std::string(prefix) + std::string(game); }
std::vector<int> ReadList(const std::string& key) {
  return px::ReadIntList(P().GetString(key, ""), &px::App::Current().log(), key);
}
void Increment(const std::string& key) { P().SetInt(key, P().GetInt(key, 0) + 1); }
bool Contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

}  // namespace

bool& UserData::dataInited() { return S().dataInited; }
bool& UserData::restoreGame() { return S().restoreGame; }
bool& UserData::appOpen() { return S().appOpen; }
bool& UserData::loginCalled() { return S().loginCalled; }
bool& UserData::firstLoginToday() { return S().firstLoginToday; }

void UserData::InitUserData() {
  State& s = S();
  if (s.dataInited) return;
  Haptics::Init();
  s.soundEnable = P().GetInt(KEY_SOUND, 1) != 0;
  s.vibrateEnable = P().GetInt(KEY_VIBRATE, 1) != 0;
  s.coinAmount = P().GetInt(KEY_GOODS_COIN, GameConfig::DEFAULT_COIN_AMOUNT);
  s.bestScore = P().GetInt(KEY_1010_BEST, 0);
  s.unlockedGroups = ReadList(KEY_1010_UNLOCK_SHAPES);
  s.notifiedQuestIDs = ReadList(KEY_QUEST_NOTIFY);
  s.loginDays = ReadList(KEY_LOGIN_DAYS);
  s.dataInited = true;
}

bool UserData::IsSoundEnable() { return S().soundEnable; }
bool UserData::IsVibrateEnable() { return S().vibrateEnable; }
void UserData::SetSoundEnable(bool enable) {
  S().soundEnable = enable;
  P().SetInt(KEY_SOUND, enable ? 1 : 0);
}
void UserData::SetVibrateEnable(bool enable) {
  S().vibrateEnable = enable;
  P().SetInt(KEY_VIBRATE, enable ? 1 : 0);
}

int UserData::GetCoinAmount() { return S().coinAmount; }

int UserData::AddCoin(int add) {
  State& s = S();
  s.coinAmount += add;
  P().SetInt(KEY_GOODS_COIN, s.coinAmount);
  return s.coinAmount;
}

bool UserData::UseCoin(int useAmount) {
  State& s = S();
  if (s.coinAmount < useAmount) return false;
  s.coinAmount -= useAmount;
  P().SetInt(KEY_GOODS_COIN, s.coinAmount);
  return true;
}

bool UserData::LoginToday() {
  State& s = S();
  s.loginCalled = true;
  int today = Utils::CurrentDay();
  if (Contains(s.loginDays, today)) return false;
  s.loginDays.push_back(today);
  DailyTaskUtils::ResetAllDailyTask();
  P().SetString(KEY_LOGIN_DAYS, px::JoinIntList(s.loginDays));
  return true;
}

int UserData::GetTotalLoginDays() { return static_cast<int>(S().loginDays.size()); }
int UserData::GetGameOpenTime() { return P().GetInt(KEY_OPEN_TIME, 0); }
void UserData::OnGameOpen() { Increment(KEY_OPEN_TIME); }
void UserData::OnGameComplete(std::string_view name) { Increment(Key(KEY_COMPLETE_TIME, name)); }
int UserData::GetGameCompleteTime(std::string_view name) { return P().GetInt(Key(KEY_COMPLETE_TIME, name), 0); }
bool UserData::ShouldShowVoteOnLaunch() {
  if (IsVoted()) return false;
  int completed = DataDrop2048Utils::Get().GetCompleteTime() + DataShootUtils::Get().GetCompleteTime() +
                  GetGameCompleteTime(GameConfig::GAME_1010);
  if (completed < kGamesBeforeVote) return false;
  int n = GetGameOpenTime();
  return std::find(std::begin(kVoteOnLaunch), std::end(kVoteOnLaunch), n) != std::end(kVoteOnLaunch);
}

bool UserData::IsVoted() { return P().GetInt(KEY_VOTED, 0) == 1; }
void UserData::SetVoted(bool voted) { P().SetInt(KEY_VOTED, voted ? 1 : 0); }

int UserData::GetWatchVideoCount() { return P().GetInt(KEY_WATCH_AD_TIME, 0); }
void UserData::AddWatchVideoCount() { Increment(KEY_WATCH_AD_TIME); }
int UserData::GetHammerUseCount() { return P().GetInt(KEY_HAMMER_USE, 0); }
void UserData::AddHammerUseTime() { Increment(KEY_HAMMER_USE); }
int UserData::GetPlayTimes() { return P().GetInt(KEY_PLAY_TIMES, 0); }
void UserData::AddPlayTimes() { Increment(KEY_PLAY_TIMES); }

void UserData::UnlockShape(int gid) {
  State& s = S();
  if (Contains(s.unlockedGroups, gid)) return;
  s.unlockedGroups.push_back(gid);
  P().SetString(KEY_1010_UNLOCK_SHAPES, px::JoinIntList(s.unlockedGroups));
}
bool UserData::IsShapeCollected(int gid) { return Contains(S().unlockedGroups, gid); }
const std::vector<int>& UserData::GetUnlockedShapes() { return S().unlockedGroups; }
bool UserData::IsQuestNotified(int gid) { return Contains(S().notifiedQuestIDs, gid); }
void UserData::OnQuestNotified(int gid) {
  State& s = S();
  if (Contains(s.notifiedQuestIDs, gid)) return;
  s.notifiedQuestIDs.push_back(gid);
  P().SetString(KEY_QUEST_NOTIFY, px::JoinIntList(s.notifiedQuestIDs));
}

void UserData::SaveBoardInfo(std::string_view game, const std::vector<int>& boardInfo) {
  P().SetString(Key(KEY_1010_BOARD, game), px::JoinIntList(boardInfo));
}
std::vector<int> UserData::GetBoardInfo(std::string_view game) { return ReadList(Key(KEY_1010_BOARD, game)); }
void UserData::ClearBoardInfo(std::string_view game) { P().SetString(Key(KEY_1010_BOARD, game), ""); }
void UserData::SaveShapeInfo(std::string_view game, const std::vector<int>& shapeInfo) {
  P().SetString(Key(KEY_1010_SHAPE, game), px::JoinIntList(shapeInfo));
}
std::vector<int> UserData::GetShapeInfo(std::string_view game) { return ReadList(Key(KEY_1010_SHAPE, game)); }
void UserData::ClearShapeInfo(std::string_view game) { P().SetString(Key(KEY_1010_SHAPE, game), ""); }
void UserData::SetGameOver(std::string_view game, bool isOver) { P().SetInt(Key(KEY_1010_GAMEOVER, game), isOver ? 1 : 0); }
bool UserData::GetGameOver(std::string_view game) { return P().GetInt(Key(KEY_1010_GAMEOVER, game), 0) == 1; }
void UserData::SaveCurrentScore(std::string_view game, int score) { P().SetInt(Key(KEY_1010_SCORE, game), score); }
int UserData::GetCurrentScore(std::string_view game) { return P().GetInt(Key(KEY_1010_SCORE, game), 0); }
void UserData::SetAdReviveTime(std::string_view game, int time) { P().SetInt(Key(KEY_1010_REVIVE_TIME, game), time); }
int UserData::GetAdReviveTime(std::string_view game) { return P().GetInt(Key(KEY_1010_REVIVE_TIME, game), 0); }
void UserData::SetStarReviveTime(std::string_view game, int time) { P().SetInt(Key(KEY_1010_STAR_REVIVE, game), time); }
int UserData::GetStarReviveTime(std::string_view game) { return P().GetInt(Key(KEY_1010_STAR_REVIVE, game), 0); }
void UserData::ClearRefreshTime(std::string_view game) {
  SetAdReviveTime(game, 0);
  SetStarReviveTime(game, 0);
}
int UserData::GetBestScore(std::string_view) { return S().bestScore; }
void UserData::SetBestScore(std::string_view, int score) {
  State& s = S();
  if (score <= s.bestScore) return;
  s.bestScore = score;
  P().SetInt(KEY_1010_BEST, score);
}
