// The daily tasks: the table, progress from the games' reports, collecting, the new-day reset.
#include <gtest/gtest.h>

#include "app/core/user_data.h"
#include "economy/daily/daily_task_utils.h"
#include "platform/headless/harness.h"

namespace {

// Checks the daily tasks through their static interface, with the counters held in the harness's
// preferences. Reports from the games raise the counters, a task's status follows from its
// progress, and collecting marks it complete. The day changes only when the user logs in after the
// clock has moved on, and the fixture's subscription is what lets that login reset the tasks.
class DailyTest : public ::testing::Test {
 protected:
  // Without the subscription a new login day would leave the old counters and flags standing.
  DailyTest() { DailyTaskUtils::SubscribeToNewDay(); }
  px::Harness h;
};

TEST_F(DailyTest, AFreshDayHasOnlyTheLoginTaskReady) {
  EXPECT_EQ(DailyTaskUtils::GetReadyTaskCount(), 1);
  EXPECT_EQ(DailyTaskUtils::GetTaskStatus(1), DailyTaskStatus::READY);
  for (int tid : {2, 3, 4, 5, 6, 100}) EXPECT_EQ(DailyTaskUtils::GetTaskStatus(tid), DailyTaskStatus::NOT_COMPLETE);
}

TEST_F(DailyTest, DescriptionsNameTheirCounts) {
  EXPECT_EQ(DailyTaskUtils::GetTaskDesc(1), "Login Today");
  EXPECT_EQ(DailyTaskUtils::GetTaskDesc(2), "Play Any Game × 3 Times");
  EXPECT_EQ(DailyTaskUtils::GetTaskDesc(3), "Make 3× 512 in [Drop 2048]");
  EXPECT_EQ(DailyTaskUtils::GetTaskDesc(5), "Make 1× 2048 in [Drop 2048]");
  EXPECT_EQ(DailyTaskUtils::GetTaskDesc(6), "Merge 5× '7' in Merge 7!");
  EXPECT_EQ(DailyTaskUtils::GetTaskDesc(100), "Watch a Video");
  EXPECT_EQ(DailyTaskUtils::GetTaskDesc(42), "Login Today") << "an unknown id is the login task";
}

TEST_F(DailyTest, ProgressComesFromEachGamesReports) {
  for (int i = 0; i < 4; ++i) DailyTaskUtils::AddDailyNumberGet("GameDefault", 10);  // 1024s, any 2048 game
  // The number is a power of two, so 10 is 1024 and 12 is 4096. The 4096 must not count towards
  // task 4, whose progress stays at 4.
  DailyTaskUtils::AddDailyNumberGet("GameDefault", 12);
  EXPECT_EQ(DailyTaskUtils::GetTaskProgress(4), 4);
  EXPECT_EQ(DailyTaskUtils::GetTaskStatus(4), DailyTaskStatus::READY) << "progress may pass the need (4/3)";
  for (int i = 0; i < 3; ++i) DailyTaskUtils::AddDailyPlayedTime("GameDefault");
  DailyTaskUtils::AddDailyPlayedTime("WaterSort");  // Water Sort never counts
  EXPECT_EQ(DailyTaskUtils::GetTaskProgress(2), 3);
  DailyTaskUtils::AddDaily7Made();
  EXPECT_EQ(DailyTaskUtils::GetTaskProgress(6), 1);
  // The three are the login task, task 2 at 3 of 3 and task 4 at 4 of 3. Task 6 has only 1 of its
  // 5 merges.
  EXPECT_EQ(DailyTaskUtils::GetReadyTaskCount(), 3);
}

TEST_F(DailyTest, CollectingCompletesATaskButTheVideoTaskStartsOver) {
  DailyTaskUtils::OnTaskComplete(1);
  EXPECT_EQ(DailyTaskUtils::GetTaskStatus(1), DailyTaskStatus::COMPLETE);
  EXPECT_FALSE(DailyTaskUtils::IsTaskReady(1));
  DailyTaskUtils::AddDailyAdWatchTime();
  EXPECT_EQ(DailyTaskUtils::GetTaskStatus(100), DailyTaskStatus::READY);
  // The video task and the coin video reward share one counter, so collecting the task sets both
  // back.
  DailyTaskUtils::OnTaskComplete(100);
  EXPECT_EQ(DailyTaskUtils::GetTaskStatus(100), DailyTaskStatus::NOT_COMPLETE);
  EXPECT_EQ(DailyTaskUtils::GetDailyAdWatchTime(), 0) << "the coin video reward starts over too";
}

TEST_F(DailyTest, ANewUtcDayResetsEveryCounterAndFlagOnce) {
  UserData::InitUserData();
  // This login records the current day. The one after the clock moves 86400 s can then be
  // recognised as a new day.
  UserData::LoginToday();
  DailyTaskUtils::OnTaskComplete(1);
  DailyTaskUtils::AddDailyAdWatchTime();
  // 9 stands for 512, the number task 3 counts, so its progress is above zero before the reset.
  DailyTaskUtils::AddDailyNumberGet("GameDefault", 9);
  DailyTaskUtils::SetDailyBestScoreOf1010("GameDefault", 900);
  h.clock().AdvanceSeconds(86400);
  EXPECT_TRUE(UserData::LoginToday());
  EXPECT_EQ(DailyTaskUtils::GetTaskStatus(1), DailyTaskStatus::READY);
  EXPECT_EQ(DailyTaskUtils::GetDailyAdWatchTime(), 0);
  EXPECT_EQ(DailyTaskUtils::GetTaskProgress(3), 0);
  // The default of -1 tells a best score that was reset to 0 from a key that was removed.
  EXPECT_EQ(h.prefs().GetInt("KEY_DAILY_BEST_GameDefault", -1), 0);
  // A score of 10 is far below yesterday's 900, so it is stored only if the old best is really
  // gone.
  DailyTaskUtils::SetDailyBestScoreOf1010("GameDefault", 10);
  EXPECT_EQ(h.prefs().GetInt("KEY_DAILY_BEST_GameDefault", -1), 10);
}

}  // namespace
