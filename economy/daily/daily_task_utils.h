// DailyTaskUtils: the seven daily tasks (their table), today's progress counters in the
// preferences store, and the status rules. Counters are reset on the first login of a new UTC
// day.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class DailyTaskType { LOGIN = 1, PLAY_ANYGAME = 2, GET_512 = 3, GET_1024 = 4, GET_2048 = 5, GET_7 = 7, WATCH_VIDEO = 100 };

enum class DailyTaskStatus { COMPLETE = 1, READY = 2, NOT_COMPLETE = 3 };

struct DailyTaskInfo {
  int tid;
  DailyTaskType type;
  int countNeed;
  int rewardCount;
};

struct DailyTaskUtils {
  static const std::vector<DailyTaskInfo>& DAILY_QUESTS();
  static std::vector<int> GetAllTaskIDs();
  // The row of `tid`; an unknown id gives the first row (the login task).
  static const DailyTaskInfo& GetTaskInfo(int tid);
  static std::string GetTaskDesc(int tid);
  static int GetTaskProgress(int tid);
  static bool IsTaskComplete(int tid);
  static bool IsTaskReady(int tid);
  static DailyTaskStatus GetTaskStatus(int tid);
  static int GetReadyTaskCount();
  // Collects a task: marks it collected for today (the video task instead starts over).
  static void OnTaskComplete(int tid);

  static void AddDailyPlayedTime(std::string_view game);
  static void AddDailyNumberGet(std::string_view game, int power);
  static void AddDaily7Made();
  static void AddDailyAdWatchTime();
  static int GetDailyAdWatchTime();
  static void SetDailyBestScoreOf1010(std::string_view game, int score);
  // The reset of a new day.
  static void ResetAllDailyTask();
  // Has UserData's new-day hook run ResetAllDailyTask (once per App; repeating is harmless).
  static void SubscribeToNewDay();
};
