// SqlitePrefs: the persistent preferences store, one SQLite file ("prefs.db") in the data folder.
// Reads come from an in-memory copy loaded at open; every change is written through to the file
// and synced before the call returns. The App owns the store; the Log it is given must outlive it.
// The store is used from the frame thread only.
//
// When the file cannot be written (an unreadable or read-only file or folder, a full disk, an
// I/O error) it is never thrown away: the store runs from memory, with what it could read of
// the file, and tries to reach the file again on a change at most every `retryInterval`. It
// writes again only when the file still holds what the store read from it, so progress saved
// by an earlier run is never replaced by a run that could not read it.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "base/log.h"
#include "base/prefs.h"

namespace px {

namespace prefsdb {
struct Connection;
}

class SqlitePrefs final : public Prefs {
 public:
  static constexpr std::string_view kFileName = "prefs.db";
  // How often a store that cannot write its file tries again (on a change, and when closed).
  static constexpr std::chrono::seconds kRetryInterval{5};

  struct Options {
    std::chrono::steady_clock::duration retryInterval = kRetryInterval;
    // The clock of the retries; the steady clock when empty (tests step their own).
    std::function<std::chrono::steady_clock::time_point()> clock;
  };

  // Opens or creates <dataDir>/prefs.db, creating the folder when missing. A file that SQLite
  // calls corrupt or not a database, or one of a foreign schema, is renamed aside (never
  // deleted) and a fresh store is started. Any other failure keeps the file as it is: its
  // values are loaded read-only when they can be read, and the store runs from memory and
  // retries (see above). A folder that cannot be made gives a MemoryPrefs. Every fallback is
  // logged with what it means for the player's progress.
  static std::unique_ptr<Prefs> OpenPrefs(const std::string& dataDir, Log& log, Options options);
  static std::unique_ptr<Prefs> OpenPrefs(const std::string& dataDir, Log& log) {
    return OpenPrefs(dataDir, log, Options{});
  }

  ~SqlitePrefs() override;
  SqlitePrefs(const SqlitePrefs&) = delete;
  SqlitePrefs& operator=(const SqlitePrefs&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetFloat(std::string_view key, float value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  // True while changes reach the file.
  bool IsPersistent() const override { return db_ != nullptr; }
  void BeginBatch() override { ++batchDepth_; }
  void EndBatch() override;

  const std::string& Path() const;
  // True while some change is only in memory because writing it to the file failed.
  bool HasUnsavedChanges() const { return dirtyAll_ || !dirty_.empty(); }

 private:
  // `fromFile`: `values` are what the file held (all of it); false when it could not be read.
  SqlitePrefs(std::string path, std::unique_ptr<prefsdb::Connection> connection, MemoryPrefs values,
              bool fromFile, Log& log, Options options);

  // Writes every pending change (the one just made and any that failed before) to the file,
  // unless a batch is open.
  void Flush();
  // Without a connection: tries to open the file again (at most every retry interval unless
  // `now`), and takes it when writing the pending changes can lose nothing stored in it.
  bool Reconnect(bool now);
  // True when `stored` (the file's values now) is what this store read from it, apart from
  // the keys it has changed since.
  bool StillHolds(const MemoryPrefs& stored) const;
  // Marks a key changed and writes it, unless it already holds this value on file.
  template <class T>
  void Change(std::string_view key, const T& value);
  void ReportFailure(int kind, const std::string& message);

  Log& log_;
  std::string path_;
  Options options_;
  std::unique_ptr<prefsdb::Connection> db_;  // null while the file cannot be written
  MemoryPrefs cache_;
  // The cache started from the file's values (else from nothing: the file could not be read).
  bool fromFile_;
  std::optional<std::chrono::steady_clock::time_point> lastRetry_;
  // The file was found holding other progress than this run's: it is no longer tried.
  bool gaveUp_ = false;
  // Keys whose cached value (or absence) still has to reach the file.
  std::set<std::string, std::less<>> dirty_;
  // A DeleteAll still has to reach the file; the cache then holds everything set since.
  bool dirtyAll_ = false;
  // Failure kinds already logged since the last successful write.
  std::set<int> reported_;
  // Open batches: changes wait in `dirty_` until the outermost one ends.
  int batchDepth_ = 0;
};

}  // namespace px
