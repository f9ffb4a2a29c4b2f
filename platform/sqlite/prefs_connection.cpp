/*
 * Runs the store's SQL through statements that are prepared once and reused. A write binds its
 * values, then Run steps the statement and returns it to a clean state for the next call. Failures
 * come back as a Status holding a copy of SQLite's message.
 */
#include "platform/sqlite/prefs_connection.h"

#include <sys/stat.h>

#include <type_traits>

namespace px::prefsdb {

namespace {

// SQLite reads a null pointer as SQL NULL, so an empty key or string needs a real address.
const char* TextData(std::string_view text) { return text.data() ? text.data() : ""; }

// SQLITE_STATIC means SQLite keeps the pointer and makes no copy, so the text must outlive the
// step. Run clears the bindings before it returns.
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text64(stmt, index, TextData(text), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

std::string Status::Text() const {
  return message + " (code " + std::to_string(code) + ")";
}

// Inode numbers are unique only within a device, so both are needed. Any stat failure gives {0,
// 0}, not just a missing file.
FileId IdOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return {};
  return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

// The length is passed, so `sql` needs no terminator. `out` is replaced even on failure, dropping
// the statement it held.
Status Prepare(sqlite3* db, std::string_view sql, StmtHandle& out) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                              &raw, nullptr);
  out.reset(raw);
  if (rc != SQLITE_OK) return {rc, sqlite3_errmsg(db)};
  return {};
}

Status Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
  Status status{rc, error ? error : (rc == SQLITE_OK ? "" : sqlite3_errstr(rc))};
  sqlite3_free(error);
  return status;
}

Status Connection::PrepareStatements() {
  struct Item {
    StmtHandle& stmt;
    std::string_view sql;
  };
  // BEGIN IMMEDIATE takes the write lock up front, so a busy database shows at the begin, not at a
  // later write.
  const Item items[] = {
      {upsert,
       "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
      {erase, "DELETE FROM prefs WHERE key = ?1"},
      {eraseAll, "DELETE FROM prefs"},
      {begin, "BEGIN IMMEDIATE"},
      {commit, "COMMIT"},
      {rollback, "ROLLBACK"},
  };
  for (const Item& item : items) {
    Status status = Prepare(db.get(), item.sql, item.stmt);
    if (!status.Ok()) return status;
  }
  return {};
}

Status Connection::LastError(int code) const { return {code, sqlite3_errmsg(db.get())}; }

Status Connection::Run(sqlite3_stmt* stmt) {
  int rc = sqlite3_step(stmt);
  // The message is copied before further calls on the connection can replace it.
  Status status = (rc == SQLITE_DONE || rc == SQLITE_ROW) ? Status{} : LastError(rc);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  return status;
}

// Kind and value are replaced together, so a key can change type: int 7 stores kind 0, and a later
// 1.5f turns the row into kind 1.
Status Connection::WriteValue(std::string_view key, const PrefValue& value) {
  sqlite3_stmt* stmt = upsert.get();
  int rc = BindText(stmt, 1, key);
  if (rc == SQLITE_OK) {
    rc = std::visit(
        [stmt](const auto& v) {
          using T = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<T, int>) {
            sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Int));
            return sqlite3_bind_int(stmt, 3, v);
          } else if constexpr (std::is_same_v<T, float>) {
            // A NaN is stored as NULL by SQLite; loading reads NULL back as NaN.
            sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::Float));
            return sqlite3_bind_double(stmt, 3, static_cast<double>(v));
          } else {
            sqlite3_bind_int(stmt, 2, static_cast<int>(Kind::String));
            return BindText(stmt, 3, v);
          }
        },
        value);
  }
  if (rc != SQLITE_OK) {
    Status status = LastError(rc);
    // The statement is reused, so it must not keep pointers to the caller's text.
    sqlite3_clear_bindings(stmt);
    return status;
  }
  return Run(stmt);
}

// Erasing a key that isn't stored succeeds, since the DELETE simply matches no row.
Status Connection::EraseKey(std::string_view key) {
  int rc = BindText(erase.get(), 1, key);
  if (rc != SQLITE_OK) return LastError(rc);
  return Run(erase.get());
}

}  // namespace px::prefsdb
