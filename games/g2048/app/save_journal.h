// JournaledPrefs: the preferences store as the 2048 stores see it, able to write a group of
// changes all or nothing. A saved game is several keys (board, next info, score, play time,
// revive counts, statistics); the store makes each write durable on its own, so a process killed
// in the middle of a save would leave a board from one move beside the score of another. Inside
// a Batch the changes are kept, then written first as one journal entry (one durable write), then
// key by key, then the entry is removed. A journal entry found at start (the process died after
// it was written) is applied before anything is read. Owned by the 2048 stores' state.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/prefs.h"

class JournaledPrefs final : public px::Prefs {
 public:
  static constexpr std::string_view JOURNAL_KEY = "KEY_SAVE_JOURNAL_2048";

  JournaledPrefs(px::Prefs& inner, px::Log& log);

  // Applies a journal left by a save that did not finish.
  void Recover();

  // Keeps every change until the batch ends, then writes them all or nothing.
  class Batch {
   public:
    explicit Batch(JournaledPrefs& prefs);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    JournaledPrefs& prefs_;
  };

  int GetInt(std::string_view key, int defaultValue = 0) const override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
  void SetFloat(std::string_view key, float value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;
  void DeleteAll() override;
  bool IsPersistent() const override { return inner_.IsPersistent(); }

  // The journal text of a list of changes, and back (false for text that is not one).
  struct Change {
    std::string key;
    px::PrefValue value;
  };
  static std::string EncodeJournal(const std::vector<Change>& changes);
  static bool DecodeJournal(std::string_view text, std::vector<Change>& changes);

 private:
  const Change* Pending(std::string_view key) const;
  // The store already holds this value.
  bool Stored(const Change& c) const;
  void Stage(std::string_view key, px::PrefValue value);
  void Commit();
  void Apply(const std::vector<Change>& changes);

  px::Prefs& inner_;
  px::Log& log_;
  int depth_ = 0;
  std::vector<Change> pending_;
};
