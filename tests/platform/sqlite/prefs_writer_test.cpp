// The store's writer thread: reads see changes it has not written yet, a batch is handed over
// whole at its end and never in part, changes reach the file in the order made, and closing the
// store writes every last one. The writer is held at its next write where a test needs changes
// to stay queued.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/sqlite/sqlite_prefs.h"
#include "tests/platform/sqlite/test_folder.h"

namespace px {
namespace {

// Holds the writer thread at its next write until released.
class Gate {
 public:
  // From now on the writer stops at the gate; arrivals are counted afresh.
  void Close() {
    std::lock_guard lock(mutex_);
    open_ = false;
    arrived_ = 0;
  }
  void Open() {
    {
      std::lock_guard lock(mutex_);
      open_ = true;
    }
    changed_.notify_all();
  }
  // On the writer thread.
  void Pass() {
    std::unique_lock lock(mutex_);
    ++arrived_;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  // Waits until the writer has come to the gate since it was closed.
  void WaitForTheWriter() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return arrived_ > 0; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool open_ = true;
  int arrived_ = 0;
};

// A key's value as the file holds it now (through a connection of its own), nullopt if none.
std::optional<std::string> OnFile(const test::TestFolder& folder, const std::string& key) {
  sqlite3* db = nullptr;
  std::optional<std::string> value;
  if (sqlite3_open_v2(folder.Prefs().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT CAST(value AS TEXT) FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
      sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        value = text ? reinterpret_cast<const char*>(text) : "";
      }
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_close_v2(db);
  return value;
}

class PrefsWriter : public ::testing::Test {
 protected:
  PrefsWriter() { log_.SetStderrLevel(LogLevel::Error); }

  std::unique_ptr<Prefs> Open() {
    SqlitePrefs::Options options;
    options.beforeWrite = [this] { gate_.Pass(); };
    return SqlitePrefs::OpenPrefs(folder_.Str(), log_, options);
  }
  static SqlitePrefs& Sqlite(Prefs& prefs) { return dynamic_cast<SqlitePrefs&>(prefs); }

  test::TestFolder folder_;
  Log log_;
  Gate gate_;
};

TEST_F(PrefsWriter, ReadsSeeChangesTheWriterHasNotWritten) {
  auto prefs = Open();
  prefs->SetInt("KEY_GONE", 1);
  prefs->SetInt("KEY_COIN", 300);
  Sqlite(*prefs).WaitForWriter();
  gate_.Close();
  prefs->SetString("KEY_HELD", "at the gate");  // the writer takes it and stops
  gate_.WaitForTheWriter();
  prefs->SetInt("KEY_COIN", 250);
  prefs->SetFloat("KEY_TIME", 1.5f);
  prefs->DeleteKey("KEY_GONE");
  {
    PrefsBatch batch(*prefs);
    prefs->SetInt("KEY_COIN", 200);
    prefs->SetString("KEY_BOARD", "1,2,3");
    EXPECT_EQ(prefs->GetInt("KEY_COIN"), 200) << "inside an open batch";
  }
  EXPECT_EQ(prefs->GetString("KEY_HELD"), "at the gate");
  EXPECT_EQ(prefs->GetInt("KEY_COIN"), 200);
  EXPECT_EQ(prefs->GetFloat("KEY_TIME"), 1.5f);
  EXPECT_FALSE(prefs->HasKey("KEY_GONE"));
  EXPECT_EQ(prefs->GetString("KEY_BOARD"), "1,2,3");
  // None of it is on file yet: it all waits behind the gate.
  EXPECT_EQ(OnFile(folder_, "KEY_COIN"), "300");
  EXPECT_EQ(OnFile(folder_, "KEY_GONE"), "1");
  EXPECT_EQ(OnFile(folder_, "KEY_HELD"), std::nullopt);
  gate_.Open();
  Sqlite(*prefs).WaitForWriter();
  EXPECT_EQ(OnFile(folder_, "KEY_HELD"), "at the gate");
  EXPECT_EQ(OnFile(folder_, "KEY_COIN"), "200");
  EXPECT_EQ(OnFile(folder_, "KEY_BOARD"), "1,2,3");
  EXPECT_EQ(OnFile(folder_, "KEY_GONE"), std::nullopt);
  EXPECT_EQ(Sqlite(*prefs).Committed(), Sqlite(*prefs).HandedOver());
}

TEST_F(PrefsWriter, ABatchReachesTheWriterOnlyWhenItEnds) {
  auto prefs = Open();
  gate_.Close();
  prefs->SetInt("KEY_BEFORE", 1);
  gate_.WaitForTheWriter();
  prefs->BeginBatch();
  prefs->SetString("KEY_BOARD", "0,2,4");
  prefs->SetInt("KEY_SCORE", 8);
  prefs->BeginBatch();  // nested: only the outermost end hands over
  prefs->SetInt("KEY_BEST", 8);
  prefs->EndBatch();
  gate_.Open();
  Sqlite(*prefs).WaitForWriter();  // everything handed over is written
  EXPECT_EQ(OnFile(folder_, "KEY_BEFORE"), "1");
  EXPECT_EQ(OnFile(folder_, "KEY_BOARD"), std::nullopt);
  EXPECT_EQ(OnFile(folder_, "KEY_SCORE"), std::nullopt);
  EXPECT_EQ(OnFile(folder_, "KEY_BEST"), std::nullopt);
  prefs->EndBatch();
  Sqlite(*prefs).WaitForWriter();
  EXPECT_EQ(OnFile(folder_, "KEY_BOARD"), "0,2,4");
  EXPECT_EQ(OnFile(folder_, "KEY_SCORE"), "8");
  EXPECT_EQ(OnFile(folder_, "KEY_BEST"), "8");
}

// Whatever queued up behind a write that is slow to finish, and a batch still open, is on file
// once the store is closed: the last save before quitting is not lost.
TEST_F(PrefsWriter, ClosingWritesEveryLastChange) {
  {
    auto prefs = Open();
    gate_.Close();
    prefs->SetInt("KEY_SCORE", 0);
    gate_.WaitForTheWriter();
    for (int i = 1; i <= 200; ++i) {
      PrefsBatch batch(*prefs);
      prefs->SetInt("KEY_SCORE", i);
      prefs->SetString("KEY_BOARD", std::to_string(i));
    }
    prefs->BeginBatch();
    prefs->SetInt("KEY_COIN", 777);  // the batch is never ended
    EXPECT_EQ(Sqlite(*prefs).Committed(), 0u);
    // The disk gets going again while the store closes.
    std::thread disk([this] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      gate_.Open();
    });
    prefs.reset();
    disk.join();
  }
  EXPECT_EQ(OnFile(folder_, "KEY_SCORE"), "200");
  EXPECT_EQ(OnFile(folder_, "KEY_BOARD"), "200");
  EXPECT_EQ(OnFile(folder_, "KEY_COIN"), "777");
  auto reopened = SqlitePrefs::OpenPrefs(folder_.Str(), log_);
  EXPECT_EQ(reopened->GetInt("KEY_SCORE"), 200);
  EXPECT_EQ(reopened->GetInt("KEY_COIN"), 777);
}

// Hand-overs that queued up go in together, the later value of a key winning, and the count of
// committed hand-overs follows them.
TEST_F(PrefsWriter, QueuedChangesAreWrittenInTheOrderMade) {
  auto prefs = Open();
  gate_.Close();
  prefs->SetInt("KEY_FIRST", 1);
  gate_.WaitForTheWriter();
  for (int i = 0; i < 50; ++i) {
    prefs->SetInt("KEY_COUNT", i);
    if (i % 7 == 0) prefs->DeleteKey("KEY_COUNT");
  }
  prefs->DeleteAll();
  prefs->SetInt("KEY_AFTER_ALL", 5);
  EXPECT_EQ(Sqlite(*prefs).Committed(), 0u);
  gate_.Open();
  Sqlite(*prefs).WaitForWriter();
  EXPECT_EQ(Sqlite(*prefs).Committed(), Sqlite(*prefs).HandedOver());
  EXPECT_EQ(OnFile(folder_, "KEY_FIRST"), std::nullopt) << "erased by the DeleteAll after it";
  EXPECT_EQ(OnFile(folder_, "KEY_COUNT"), std::nullopt);
  EXPECT_EQ(OnFile(folder_, "KEY_AFTER_ALL"), "5");
}

}  // namespace
}  // namespace px
