// SqlitePrefs: the persistent preferences store, one SQLite file ("prefs.db") in the data folder.
// Reads come from an in-memory copy loaded at open; every change is written through to the file
// and synced before the call returns. The App owns the store; the Log it is given must outlive it.
// The store is used from the frame thread only.
#pragma once

#include <memory>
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

  // Opens or creates <dataDir>/prefs.db, creating the folder when missing. A corrupt or
  // unreadable file is renamed aside (never deleted) and a fresh store is started; when the
  // folder cannot be written, or the file cannot be used right now, the game gets a MemoryPrefs.
  // Every such fallback is logged.
  static std::unique_ptr<Prefs> OpenPrefs(const std::string& dataDir, Log& log);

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
  bool IsPersistent() const override { return true; }
  void BeginBatch() override { ++batchDepth_; }
  void EndBatch() override;

  const std::string& Path() const;
  // True while some change is only in memory because writing it to the file failed.
  bool HasUnsavedChanges() const { return dirtyAll_ || !dirty_.empty(); }

 private:
  SqlitePrefs(std::unique_ptr<prefsdb::Connection> connection, MemoryPrefs values, Log& log);

  // Writes every pending change (the one just made and any that failed before) to the file,
  // unless a batch is open.
  void Flush();
  // Marks a key changed and writes it, unless it already holds this value on file.
  template <class T>
  void Change(std::string_view key, const T& value);
  void ReportFailure(int kind, const std::string& message);

  Log& log_;
  std::unique_ptr<prefsdb::Connection> db_;
  MemoryPrefs cache_;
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
