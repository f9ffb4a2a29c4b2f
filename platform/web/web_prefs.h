// WebPrefs: the preferences store of the web page. Every value lives in memory; the whole store
// is one snapshot text in the browser's storage (one localStorage item), rewritten by each Set
// outside a batch and by the end of each outermost batch. One item is replaced all at once, so
// a tab closed or reloaded at any moment leaves either the old snapshot or the new one, never
// half a batch; and localStorage is written before Set returns, so what a Set stored survives a
// reload right after it. A snapshot that cannot be read is set aside under a key of its own,
// with one warning naming that key, and the game starts from a fresh store; when it cannot even
// be set aside, the store keeps to memory and never writes over it. While another tab of the
// game holds the store (the page asks the browser for a lock on it), this one only reads it, so
// two tabs never write over each other's progress.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/prefs.h"

namespace px {

class Log;

using PrefValues = std::map<std::string, PrefValue, std::less<>>;

// Where the snapshot lives (localStorage in the page; a fake in the tests).
class PrefsStorage {
 public:
  virtual ~PrefsStorage() = default;
  // The stored snapshot; nullopt when there is none.
  virtual std::optional<std::string> Read() = 0;
  // Replaces the snapshot whole; false when the storage refused (full, disabled).
  virtual bool Write(const std::string& snapshot) = 0;
  // Keeps `text` aside under a key of its own, leaving the snapshot as it is; the key, or ""
  // when it could not be kept.
  virtual std::string SetAside(const std::string& text) = 0;
};

// The snapshot text: a header line with the count, then one line per value ("i KEY 12",
// "f KEY 3f800000" with the float's bits, "s KEY text"), keys and strings %-escaped so the text
// is printable ASCII without spaces inside a field. Exact for every value (NaN, -0, any bytes).
std::string EncodePrefsSnapshot(const PrefValues& values);
// The values of a snapshot, or nullopt with `why` set when any part of it is unreadable (a
// damaged snapshot is rejected whole).
std::optional<PrefValues> DecodePrefsSnapshot(std::string_view text, std::string& why);

class WebPrefs : public Prefs {
 public:
  // Reads the storage's snapshot (setting an unreadable one aside, see above). With `readOnly`
  // (another tab holds the store) it is read as it is and never written or set aside.
  WebPrefs(std::unique_ptr<PrefsStorage> storage, Log& log, bool readOnly = false);

  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetFloat(std::string_view key, float value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool IsPersistent() const override { return writable_; }
  void BeginBatch() override { ++batchDepth_; }
  void EndBatch() override;

 private:
  void Changed();
  void Commit();

  std::unique_ptr<PrefsStorage> storage_;
  Log& log_;
  MemoryPrefs memory_;
  bool writable_ = true;
  int batchDepth_ = 0;
  bool dirty_ = false;
  bool warnedWrite_ = false;
};

}  // namespace px
