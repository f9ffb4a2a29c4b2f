// UserData: the player's common profile over the preferences store: coins, the sound and
// vibrate switches, the login-day history, counters, and a saved game's keys by game name.
// A few values are cached at InitUserData; every write goes to the store at once. The state
// belongs to the running App.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct UserData {
  // --- statics of the process ---
  static bool& dataInited();
  static bool& restoreGame();      // Block puzzle restore flag, set by routing
  static bool& appOpen();          // the menu hub has not started yet in this process
  static bool& loginCalled();      // LoginToday has run in this process
  static bool& firstLoginToday();  // the last LoginToday found a new day

  static void InitUserData();

  static bool IsSoundEnable();
  static bool IsVibrateEnable();
  static void SetSoundEnable(bool enable);
  static void SetVibrateEnable(bool enable);

  static int GetCoinAmount();
  // Adds coins (no upper bound); returns the new balance.
  static int AddCoin(int add);
  // Takes `useAmount` coins when the balance covers it; otherwise false and nothing changes.
  static bool UseCoin(int useAmount);

  // True only for the first call on a UTC day not seen before (which resets the daily tasks).
  static bool LoginToday();
  static int GetTotalLoginDays();
  static int GetGameOpenTime();
  static void OnGameOpen();
  static void OnGameComplete(std::string_view name);
  static int GetGameCompleteTime(std::string_view name);
  static bool ShouldShowVoteOnLaunch();
  static bool IsVoted();
  static void SetVoted(bool voted);

  static int GetWatchVideoCount();
  static void AddWatchVideoCount();
  static int GetHammerUseCount();
  static void AddHammerUseTime();
  static int GetPlayTimes();
  static void AddPlayTimes();

  static void UnlockShape(int gid);
  static bool IsShapeCollected(int gid);
  static const std::vector<int>& GetUnlockedShapes();
  static bool IsQuestNotified(int gid);
  static void OnQuestNotified(int gid);

  // --- a saved game, by game name ---
  static void SaveBoardInfo(std::string_view game, const std::vector<int>& boardInfo);
  static std::vector<int> GetBoardInfo(std::string_view game);
  static void ClearBoardInfo(std::string_view game);
  static void SaveShapeInfo(std::string_view game, const std::vector<int>& shapeInfo);
  static std::vector<int> GetShapeInfo(std::string_view game);
  static void ClearShapeInfo(std::string_view game);
  static void SetGameOver(std::string_view game, bool isOver);
  static bool GetGameOver(std::string_view game);
  static void SaveCurrentScore(std::string_view game, int score);
  static int GetCurrentScore(std::string_view game);
  static void SetAdReviveTime(std::string_view game, int time);
  static int GetAdReviveTime(std::string_view game);
  static void SetStarReviveTime(std::string_view game, int time);
  static int GetStarReviveTime(std::string_view game);
  static void ClearRefreshTime(std::string_view game);
  // The Block puzzle best score (the game name is not used: there is one).
  static int GetBestScore(std::string_view game);
  static void SetBestScore(std::string_view game, int score);
};
