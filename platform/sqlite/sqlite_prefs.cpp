#include "platform/sqlite/sqlite_prefs.h"

#include <cmath>
#include <cstring>
#include <type_traits>

#include "platform/sqlite/prefs_connection.h"
#include "platform/sqlite/prefs_open.h"

namespace px {

namespace {

// Failure kinds beyond SQLite's result codes.
constexpr int kFileRemoved = -1;
// Not a failure: the file was reached again, which the next successful write tells.
constexpr int kReconnected = -2;

}  // namespace

SqlitePrefs::SqlitePrefs(std::string path, std::unique_ptr<prefsdb::Connection> connection,
                         MemoryPrefs values, bool fromFile, Log& log, Options options)
    : log_(log),
      path_(std::move(path)),
      options_(std::move(options)),
      db_(std::move(connection)),
      cache_(std::move(values)),
      fromFile_(fromFile) {
  if (!options_.clock) options_.clock = [] { return std::chrono::steady_clock::now(); };
  if (!db_) lastRetry_ = options_.clock();
}

SqlitePrefs::~SqlitePrefs() {
  // One last try for changes that could not be written while the game ran (or of a batch left
  // open).
  batchDepth_ = 0;
  if (HasUnsavedChanges() && !db_) Reconnect(true);
  if (HasUnsavedChanges() && db_) Flush();
  if (HasUnsavedChanges()) {
    log_.Error("prefs: closing " + Printable(path_) + " with changes that could not be saved");
  }
}

const std::string& SqlitePrefs::Path() const { return path_; }

int SqlitePrefs::GetInt(std::string_view key, int defaultValue) const {
  return cache_.GetInt(key, defaultValue);
}
float SqlitePrefs::GetFloat(std::string_view key, float defaultValue) const {
  return cache_.GetFloat(key, defaultValue);
}
std::string SqlitePrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  return cache_.GetString(key, defaultValue);
}
bool SqlitePrefs::HasKey(std::string_view key) const { return cache_.HasKey(key); }

template <class T>
void SqlitePrefs::Change(std::string_view key, const T& value) {
  // A value the file already holds needs no write (saves repeat most of their keys unchanged).
  auto it = cache_.Values().find(key);
  if (it != cache_.Values().end() && !dirtyAll_ && dirty_.find(key) == dirty_.end()) {
    const T* held = std::get_if<T>(&it->second);
    bool same = held && *held == value;
    if constexpr (std::is_same_v<T, float>) same = same && std::signbit(*held) == std::signbit(value);  // 0.0 vs -0.0
    if (same) return;
  }
  if constexpr (std::is_same_v<T, int>) cache_.SetInt(key, value);
  else if constexpr (std::is_same_v<T, float>) cache_.SetFloat(key, value);
  else cache_.SetString(key, value);
  dirty_.emplace(key);
  Flush();
}

void SqlitePrefs::SetInt(std::string_view key, int value) { Change(key, value); }
void SqlitePrefs::SetFloat(std::string_view key, float value) { Change(key, value); }
void SqlitePrefs::SetString(std::string_view key, std::string_view value) { Change(key, std::string(value)); }

void SqlitePrefs::EndBatch() {
  if (batchDepth_ > 0 && --batchDepth_ == 0 && (dirtyAll_ || !dirty_.empty())) Flush();
}

void SqlitePrefs::DeleteKey(std::string_view key) {
  cache_.DeleteKey(key);
  dirty_.emplace(key);
  Flush();
}

void SqlitePrefs::DeleteAll() {
  cache_.DeleteAll();
  dirty_.clear();
  dirtyAll_ = true;
  Flush();
}

bool SqlitePrefs::StillHolds(const MemoryPrefs& stored) const {
  if (!fromFile_) return stored.Values().empty();
  if (dirtyAll_) return true;  // everything it held is replaced on purpose
  const auto changed = [this](const std::string& key) { return dirty_.count(key) > 0; };
  for (const auto& [key, value] : stored.Values()) {
    if (changed(key)) continue;
    auto it = cache_.Values().find(key);
    if (it == cache_.Values().end() || it->second.index() != value.index()) return false;
    // Floats compare by their bits, so a stored NaN still counts as the same value.
    if (auto* f = std::get_if<float>(&value)) {
      const float mine = std::get<float>(it->second);
      if (std::memcmp(f, &mine, sizeof mine) != 0) return false;
    } else if (it->second != value) {
      return false;
    }
  }
  for (const auto& [key, value] : cache_.Values()) {
    if (!changed(key) && stored.Values().find(key) == stored.Values().end()) return false;
  }
  return true;
}

bool SqlitePrefs::Reconnect(bool now) {
  if (gaveUp_) return false;
  const auto time = options_.clock();
  if (!now && lastRetry_ && time - *lastRetry_ < options_.retryInterval) return false;
  lastRetry_ = time;
  Log quiet;  // the first failure was told; the tries that fail again stay quiet
  quiet.SetStderrLevel(LogLevel::Error);
  quiet.SetLevel(LogLevel::Error);
  prefsdb::Attempt attempt = prefsdb::TryOpen(path_, quiet, prefsdb::OpenMode::ReadWrite);
  if (attempt.failure != prefsdb::Failure::None) return false;
  if (!StillHolds(attempt.values)) {
    gaveUp_ = true;
    log_.Error("prefs: " + Printable(path_) +
               " can be written again but holds saved progress this run could not read; it is left "
               "as it is and loads at the next start, and this run's progress stays in memory only");
    return false;
  }
  db_ = std::move(attempt.connection);
  // A store that could not read the file found it empty: the whole cache goes in.
  if (!fromFile_) dirtyAll_ = true;
  fromFile_ = true;
  reported_.insert(kReconnected);
  return true;
}

void SqlitePrefs::Flush() {
  if (batchDepth_ > 0) return;
  if (!db_ && !Reconnect(false)) return;
  if (prefsdb::IdOf(db_->path) != db_->fileId) {
    // Writing on would only reach a file nobody will read again.
    ReportFailure(kFileRemoved, "prefs: " + Printable(db_->path) +
                                    " was removed or replaced while the game runs; changes are "
                                    "kept in memory only");
    return;
  }
  const auto& values = cache_.Values();
  // One change goes in a statement of its own; more go in one transaction, all or nothing.
  const bool batch = dirtyAll_ ? !values.empty() : dirty_.size() > 1;
  prefsdb::Status status;
  if (batch) status = db_->Run(db_->begin.get());
  if (status.Ok() && dirtyAll_) {
    status = db_->Run(db_->eraseAll.get());
    for (auto it = values.begin(); status.Ok() && it != values.end(); ++it) {
      status = db_->WriteValue(it->first, it->second);
    }
  } else if (status.Ok()) {
    for (auto key = dirty_.begin(); status.Ok() && key != dirty_.end(); ++key) {
      auto it = values.find(*key);
      status = it != values.end() ? db_->WriteValue(*key, it->second) : db_->EraseKey(*key);
    }
  }
  if (batch && status.Ok()) status = db_->Run(db_->commit.get());
  if (!status.Ok()) {
    if (!sqlite3_get_autocommit(db_->db.get())) db_->Run(db_->rollback.get());
    ReportFailure(status.PrimaryCode(),
                  "prefs: cannot save to " + Printable(db_->path) + ": " + Printable(status.Text()) +
                      "; the change is kept in memory and saved with the next one that succeeds");
    return;
  }
  const std::size_t written = dirtyAll_ ? values.size() + 1 : dirty_.size();
  dirty_.clear();
  dirtyAll_ = false;
  if (!reported_.empty()) {
    reported_.clear();
    log_.Info("prefs: saving to " + Printable(db_->path) + " works again (" + std::to_string(written) +
              " pending change(s) written)");
  }
}

void SqlitePrefs::ReportFailure(int kind, const std::string& message) {
  if (reported_.insert(kind).second) log_.Error(message);
}

}  // namespace px
