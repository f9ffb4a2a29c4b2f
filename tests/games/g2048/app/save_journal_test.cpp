// A saved game reaches the store whole: a process that dies in the middle of a save leaves
// either the previous save or the new one, never a mix.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "games/g2048/app/save_journal.h"

namespace {

// A store that dies (drops every write) after a number of writes.
class DyingPrefs : public px::MemoryPrefs {
 public:
  int writesLeft = 1 << 30;
  void SetInt(std::string_view k, int v) override {
    if (Alive()) MemoryPrefs::SetInt(k, v);
  }
  void SetFloat(std::string_view k, float v) override {
    if (Alive()) MemoryPrefs::SetFloat(k, v);
  }
  void SetString(std::string_view k, std::string_view v) override {
    if (Alive()) MemoryPrefs::SetString(k, v);
  }
  void DeleteKey(std::string_view k) override {
    if (Alive()) MemoryPrefs::DeleteKey(k);
  }

 private:
  bool Alive() { return writesLeft-- > 0; }
};

void Save(JournaledPrefs& prefs, int score) {
  JournaledPrefs::Batch batch(prefs);
  prefs.SetString("KEY_BOARD_Drop_2048", "0,2," + std::to_string(score));
  prefs.SetInt("KEY_SCORE_Drop_2048", score);
  prefs.SetFloat("KEY_PLAY_SECONDS_Drop_2048", static_cast<float>(score) / 2);
}

TEST(SaveJournal, ADeathAtAnyWriteLeavesTheOldOrTheNewSaveWhole) {
  for (int dieAfter = 0; dieAfter <= 6; ++dieAfter) {
    DyingPrefs store;
    px::Log log;
    log.SetStderrLevel(px::LogLevel::Error);
    {
      JournaledPrefs prefs(store, log);
      Save(prefs, 4);
      store.writesLeft = dieAfter;
      Save(prefs, 8);
    }
    store.writesLeft = 1 << 30;
    JournaledPrefs reopened(store, log);
    reopened.Recover();
    int score = reopened.GetInt("KEY_SCORE_Drop_2048");
    ASSERT_TRUE(score == 4 || score == 8) << dieAfter;
    EXPECT_EQ(reopened.GetString("KEY_BOARD_Drop_2048"), "0,2," + std::to_string(score)) << dieAfter;
    EXPECT_FLOAT_EQ(reopened.GetFloat("KEY_PLAY_SECONDS_Drop_2048"), static_cast<float>(score) / 2) << dieAfter;
    EXPECT_FALSE(store.HasKey(JournaledPrefs::JOURNAL_KEY)) << dieAfter;
  }
}

TEST(SaveJournal, ReadsInsideABatchSeeItsChanges) {
  px::MemoryPrefs store;
  px::Log log;
  JournaledPrefs prefs(store, log);
  JournaledPrefs::Batch batch(prefs);
  prefs.SetInt("KEY_SCORE_Drop_2048", 12);
  EXPECT_EQ(prefs.GetInt("KEY_SCORE_Drop_2048"), 12);
  EXPECT_FALSE(store.HasKey("KEY_SCORE_Drop_2048"));
}

TEST(SaveJournal, ADamagedJournalKeepsThePreviousSave) {
  px::MemoryPrefs store;
  store.SetInt("KEY_SCORE_Drop_2048", 4);
  store.SetString(JournaledPrefs::JOURNAL_KEY, "[{\"k\":");
  px::Log log;
  log.SetStderrLevel(px::LogLevel::Error);
  px::LogCapture capture(log);
  JournaledPrefs prefs(store, log);
  prefs.Recover();
  EXPECT_EQ(prefs.GetInt("KEY_SCORE_Drop_2048"), 4);
  EXPECT_FALSE(store.HasKey(JournaledPrefs::JOURNAL_KEY));
  EXPECT_TRUE(capture.Contains("cannot be read"));
}

}  // namespace
