// Opening the prefs store: folder checks, the integrity and schema checks of prefs.db, loading
// its values, and the fallbacks when the file or the folder cannot be used.
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <limits>
#include <vector>

#include "platform/sqlite/prefs_connection.h"
#include "platform/sqlite/set_aside.h"
#include "platform/sqlite/sqlite_prefs.h"

namespace px {

namespace fs = std::filesystem;
using prefsdb::Connection;
using prefsdb::Kind;
using prefsdb::Status;

namespace {

// How long a call waits for another connection (a second copy of the game) to release the file.
constexpr int kBusyTimeoutMs = 100;
// How many rejected rows a load names in its warning.
constexpr std::size_t kMaxNamedBadRows = 5;

enum class Failure {
  None,
  // The file cannot be used: garbage, truncated, wrong schema, or an error reading it.
  Rejected,
  // The file may be fine but cannot be used right now (locked, no memory, disk full).
  Transient,
};

struct Attempt {
  std::unique_ptr<Connection> connection;
  MemoryPrefs values;
  Failure failure = Failure::None;
  std::string reason;
};

bool IsTransient(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

Attempt Fail(Attempt attempt, const Status& status, const std::string& what) {
  attempt.failure = IsTransient(status.code) ? Failure::Transient : Failure::Rejected;
  attempt.reason = what + ": " + status.Text();
  return attempt;
}

Attempt Reject(Attempt attempt, const std::string& reason) {
  attempt.failure = Failure::Rejected;
  attempt.reason = reason;
  return attempt;
}

std::string ColumnText(sqlite3_stmt* stmt, int column) {
  const void* data = sqlite3_column_blob(stmt, column);
  int size = sqlite3_column_bytes(stmt, column);
  if (!data || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

// Runs a statement that yields one text row (a PRAGMA's answer).
Status QueryText(sqlite3* db, const char* sql, std::string& out) {
  prefsdb::StmtHandle stmt;
  Status status = prefsdb::Prepare(db, sql, stmt);
  if (!status.Ok()) return status;
  int rc = sqlite3_step(stmt.get());
  if (rc == SQLITE_ROW) {
    out = ColumnText(stmt.get(), 0);
    return {};
  }
  if (rc == SQLITE_DONE) return {};
  return {rc, sqlite3_errmsg(db)};
}

Status QueryInt(sqlite3* db, const char* sql, std::int64_t& out) {
  std::string text;
  Status status = QueryText(db, sql, text);
  if (!status.Ok()) return status;
  out = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (error != std::errc() || end != text.data() + text.size()) {
    return {SQLITE_MISMATCH, "\"" + text + "\" is not a number"};
  }
  return {};
}

// Checks the prefs table against the layout this code writes; "" when it matches.
Status CheckSchema(sqlite3* db, std::string& mismatch) {
  prefsdb::StmtHandle stmt;
  Status status =
      prefsdb::Prepare(db, "SELECT name, pk FROM pragma_table_info('prefs') ORDER BY cid", stmt);
  if (!status.Ok()) return status;
  struct Column {
    const char* name;
    int pk;
  };
  const Column expected[] = {{"key", 1}, {"kind", 0}, {"value", 0}};
  std::size_t index = 0;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    std::string name = ColumnText(stmt.get(), 0);
    int pk = sqlite3_column_int(stmt.get(), 1);
    if (index >= std::size(expected) || name != expected[index].name || pk != expected[index].pk) {
      mismatch = "unexpected column \"" + name + "\" in table prefs";
      return {};
    }
    ++index;
  }
  if (rc != SQLITE_DONE) return {rc, sqlite3_errmsg(db)};
  if (index == 0) {
    mismatch = "no table prefs";
  } else if (index < std::size(expected)) {
    mismatch = "table prefs lacks column \"" + std::string(expected[index].name) + "\"";
  }
  return {};
}

// Reads one stored row into `values`; false when the row is not something this store writes.
bool LoadRow(sqlite3_stmt* stmt, MemoryPrefs& values) {
  const std::string key = ColumnText(stmt, 0);
  const std::int64_t kind = sqlite3_column_int64(stmt, 1);
  const int type = sqlite3_column_type(stmt, 2);
  switch (kind) {
    case static_cast<int>(Kind::Int): {
      if (type != SQLITE_INTEGER) return false;
      std::int64_t v = sqlite3_column_int64(stmt, 2);
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
      values.SetInt(key, static_cast<int>(v));
      return true;
    }
    case static_cast<int>(Kind::Float):
      if (type == SQLITE_NULL) {
        values.SetFloat(key, std::numeric_limits<float>::quiet_NaN());
        return true;
      }
      if (type != SQLITE_FLOAT && type != SQLITE_INTEGER) return false;
      values.SetFloat(key, static_cast<float>(sqlite3_column_double(stmt, 2)));
      return true;
    case static_cast<int>(Kind::String):
      if (type != SQLITE_TEXT && type != SQLITE_BLOB) return false;
      values.SetString(key, ColumnText(stmt, 2));
      return true;
    default:
      return false;
  }
}

Status LoadValues(sqlite3* db, MemoryPrefs& values, std::vector<std::string>& badKeys,
                  std::size_t& badCount) {
  prefsdb::StmtHandle stmt;
  Status status = prefsdb::Prepare(db, "SELECT key, kind, value FROM prefs", stmt);
  if (!status.Ok()) return status;
  int rc;
  while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    if (LoadRow(stmt.get(), values)) continue;
    ++badCount;
    if (badKeys.size() < kMaxNamedBadRows) badKeys.push_back(ColumnText(stmt.get(), 0));
  }
  if (rc != SQLITE_DONE) return {rc, sqlite3_errmsg(db)};
  return {};
}

// One try at opening, checking and loading the file at `path`. Nothing in it is changed unless
// it passes the checks (or is empty, and then only the schema is created).
Attempt TryOpen(const std::string& path, Log& log) {
  Attempt attempt;
  auto connection = std::make_unique<Connection>();
  connection->path = path;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX |
                               SQLITE_OPEN_EXRESCODE,
                           nullptr);
  connection->db.reset(raw);
  sqlite3* db = raw;
  if (rc != SQLITE_OK) {
    return Fail(std::move(attempt), {rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)}, "open");
  }
  // A rejected file is closed as it is: no checkpoint folds its log into it before it moves.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_busy_timeout(db, kBusyTimeoutMs);

  std::string check;
  Status status = QueryText(db, "PRAGMA quick_check(1)", check);
  if (!status.Ok()) return Fail(std::move(attempt), status, "integrity check");
  if (check != "ok") return Reject(std::move(attempt), "integrity check: " + check);

  std::int64_t objects = 0;
  status = QueryInt(db, "SELECT count(*) FROM sqlite_schema", objects);
  if (!status.Ok()) return Fail(std::move(attempt), status, "reading the schema");
  const bool fresh = objects == 0;
  if (!fresh) {
    std::string mismatch;
    status = CheckSchema(db, mismatch);
    if (!status.Ok()) return Fail(std::move(attempt), status, "reading the schema");
    if (!mismatch.empty()) return Reject(std::move(attempt), "wrong schema: " + mismatch);
    std::int64_t version = 0;
    status = QueryInt(db, "PRAGMA user_version", version);
    if (!status.Ok()) return Fail(std::move(attempt), status, "reading the schema version");
    if (version > prefsdb::kSchemaVersion) {
      return Reject(std::move(attempt),
                    "wrong schema: version " + std::to_string(version) + " is newer than " +
                        std::to_string(prefsdb::kSchemaVersion));
    }
  }

  std::string mode;
  status = QueryText(db, "PRAGMA journal_mode=WAL", mode);
  if (!status.Ok()) return Fail(std::move(attempt), status, "switching to WAL");
  if (mode != "wal") {
    log.Warn("prefs: " + path + " cannot use a write-ahead log (journal mode is " + mode +
             "); every change is still synced before it returns");
  }
  status = prefsdb::Exec(db, "PRAGMA synchronous=FULL");
  if (!status.Ok()) return Fail(std::move(attempt), status, "setting synchronous=FULL");

  if (fresh) {
    const std::string create = std::string("BEGIN IMMEDIATE; ") + prefsdb::kCreateSchema +
                               "; PRAGMA user_version=" + std::to_string(prefsdb::kSchemaVersion) +
                               "; COMMIT;";
    status = prefsdb::Exec(db, create.c_str());
    if (!status.Ok()) {
      if (!sqlite3_get_autocommit(db)) prefsdb::Exec(db, "ROLLBACK");
      return Fail(std::move(attempt), status, "creating the schema");
    }
  }

  std::vector<std::string> badKeys;
  std::size_t badCount = 0;
  status = LoadValues(db, attempt.values, badKeys, badCount);
  if (!status.Ok()) return Fail(std::move(attempt), status, "loading values");
  status = connection->PrepareStatements();
  if (!status.Ok()) return Fail(std::move(attempt), status, "preparing statements");

  if (badCount > 0) {
    std::string names;
    for (const std::string& key : badKeys) names += (names.empty() ? "\"" : ", \"") + key + "\"";
    log.Warn("prefs: " + path + " has " + std::to_string(badCount) +
             " stored value(s) of an unknown kind or out of range (" + names +
             (badCount > badKeys.size() ? ", ..." : "") +
             "); they read as missing and the next change to such a key replaces them");
  }
  if (sqlite3_db_readonly(db, "main") == 1) {
    log.Warn("prefs: " + path + " is read-only; changes will be kept in memory only");
  }
  // The file passed: from now on closing it folds the log back in as usual.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  connection->fileId = prefsdb::IdOf(path);
  attempt.connection = std::move(connection);
  return attempt;
}

// Empty when the folder exists (or was created) and can be written, else the reason.
std::string PrepareFolder(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return ec.message();
  if (!fs::is_directory(dir, ec)) return "it is not a folder";
  if (::access(dir.c_str(), W_OK | X_OK) != 0) return std::strerror(errno);
  return {};
}

std::unique_ptr<Prefs> InMemory(Log& log, const std::string& why) {
  log.Warn("prefs: " + why + "; settings and progress are kept in memory only for this run");
  return std::make_unique<MemoryPrefs>();
}

}  // namespace

std::unique_ptr<Prefs> SqlitePrefs::OpenPrefs(const std::string& dataDir, Log& log) {
  const fs::path dir = dataDir.empty() ? fs::path(".") : fs::path(dataDir);
  if (std::string why = PrepareFolder(dir); !why.empty()) {
    return InMemory(log, "the data folder " + dir.native() + " cannot be written (" + why + ")");
  }
  const std::string path = (dir / kFileName).native();

  Attempt attempt = TryOpen(path, log);
  if (attempt.failure == Failure::Rejected) {
    attempt.connection.reset();  // closed before its files are renamed
    std::string error;
    std::optional<fs::path> aside = SetAside(path, std::chrono::system_clock::now(), error);
    if (!aside) {
      log.Error("prefs: " + path + " is unreadable or corrupt (" + attempt.reason +
                ") and cannot be moved aside (" + error + ")");
      return InMemory(log, "no usable prefs file");
    }
    log.Error("prefs: " + path + " is unreadable or corrupt (" + attempt.reason +
              "); moved it to " + aside->native() + " and started a fresh store at " + path);
    attempt = TryOpen(path, log);
  }
  if (attempt.failure != Failure::None) {
    log.Error("prefs: cannot use " + path + " (" + attempt.reason + "); the file is left as it is");
    return InMemory(log, "no usable prefs file");
  }
  return std::unique_ptr<Prefs>(
      new SqlitePrefs(std::move(attempt.connection), std::move(attempt.values), log));
}

}  // namespace px
