// Test helpers for the SQLite prefs store: a fresh folder per test, whole-file reads and writes,
// and a raw SQLite connection for preparing files the store did not write.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace px::test {

// An empty folder named after the running test, removed with its contents at the end.
class TestFolder {
 public:
  TestFolder();
  ~TestFolder();
  TestFolder(const TestFolder&) = delete;
  TestFolder& operator=(const TestFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::string Str() const { return path_.native(); }
  std::filesystem::path Prefs() const { return path_ / "prefs.db"; }
  // Entries of the folder whose name starts with "prefs.db.corrupt-".
  std::vector<std::filesystem::path> AsideFiles() const;

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// A plain SQLite connection; each Exec must succeed.
class RawDb {
 public:
  explicit RawDb(const std::filesystem::path& path);
  ~RawDb();
  RawDb(const RawDb&) = delete;
  RawDb& operator=(const RawDb&) = delete;

  void Exec(const std::string& sql);
  sqlite3* Handle() const { return db_; }

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace px::test
