#include "games/g2048/app/save_journal.h"

#include <nlohmann/json.hpp>

JournaledPrefs::JournaledPrefs(px::Prefs& inner, px::Log& log) : inner_(inner), log_(log) {}

JournaledPrefs::Batch::Batch(JournaledPrefs& prefs) : prefs_(prefs) { ++prefs_.depth_; }

JournaledPrefs::Batch::~Batch() {
  if (--prefs_.depth_ == 0) prefs_.Commit();
}

std::string JournaledPrefs::EncodeJournal(const std::vector<Change>& changes) {
  nlohmann::json list = nlohmann::json::array();
  for (const Change& c : changes) {
    nlohmann::json entry = {{"k", c.key}};
    if (const int* i = std::get_if<int>(&c.value)) entry["i"] = *i;
    else if (const float* f = std::get_if<float>(&c.value)) entry["f"] = *f;
    else entry["s"] = std::get<std::string>(c.value);
    list.push_back(std::move(entry));
  }
  return list.dump();
}

bool JournaledPrefs::DecodeJournal(std::string_view text, std::vector<Change>& changes) {
  nlohmann::json list = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!list.is_array()) return false;
  std::vector<Change> read;
  for (const auto& entry : list) {
    if (!entry.is_object() || !entry.contains("k") || !entry["k"].is_string()) return false;
    Change c{entry["k"].get<std::string>(), 0};
    if (entry.contains("i") && entry["i"].is_number_integer()) c.value = entry["i"].get<int>();
    else if (entry.contains("f") && entry["f"].is_number()) c.value = entry["f"].get<float>();
    else if (entry.contains("s") && entry["s"].is_string()) c.value = entry["s"].get<std::string>();
    else return false;
    read.push_back(std::move(c));
  }
  changes = std::move(read);
  return true;
}

void JournaledPrefs::Recover() {
  if (!inner_.HasKey(JOURNAL_KEY)) return;
  std::vector<Change> changes;
  if (DecodeJournal(inner_.GetString(JOURNAL_KEY), changes)) {
    log_.Info("2048 save: finishing a save that was interrupted (" + std::to_string(changes.size()) + " values)");
    Apply(changes);
  } else {
    // The journal is written in one piece, so this is damage from outside; the keys it would
    // have changed still hold the previous complete save.
    log_.Warn("2048 save: the save journal cannot be read; keeping the previous save");
  }
  inner_.DeleteKey(JOURNAL_KEY);
}

void JournaledPrefs::Apply(const std::vector<Change>& changes) {
  for (const Change& c : changes) {
    if (const int* i = std::get_if<int>(&c.value)) inner_.SetInt(c.key, *i);
    else if (const float* f = std::get_if<float>(&c.value)) inner_.SetFloat(c.key, *f);
    else inner_.SetString(c.key, std::get<std::string>(c.value));
  }
}

void JournaledPrefs::Commit() {
  if (pending_.empty()) return;
  std::vector<Change> changes = std::move(pending_);
  pending_.clear();
  // Each write is synced on its own: the values a save repeats unchanged are left out.
  std::erase_if(changes, [this](const Change& c) { return Stored(c); });
  if (changes.empty()) return;
  if (changes.size() == 1) {
    Apply(changes);
    return;
  }
  inner_.SetString(JOURNAL_KEY, EncodeJournal(changes));
  Apply(changes);
  inner_.DeleteKey(JOURNAL_KEY);
}

bool JournaledPrefs::Stored(const Change& c) const {
  if (!inner_.HasKey(c.key)) return false;
  if (const int* i = std::get_if<int>(&c.value)) return inner_.GetInt(c.key, *i + 1) == *i;
  if (const float* f = std::get_if<float>(&c.value)) return inner_.GetFloat(c.key, *f + 1) == *f;
  const std::string& s = std::get<std::string>(c.value);
  return inner_.GetString(c.key, s + "#") == s;
}

const JournaledPrefs::Change* JournaledPrefs::Pending(std::string_view key) const {
  for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
    if (it->key == key) return &*it;
  return nullptr;
}

void JournaledPrefs::Stage(std::string_view key, px::PrefValue value) {
  for (Change& c : pending_) {
    if (c.key == key) {
      c.value = std::move(value);
      return;
    }
  }
  pending_.push_back(Change{std::string(key), std::move(value)});
}

int JournaledPrefs::GetInt(std::string_view key, int defaultValue) const {
  if (const Change* c = Pending(key)) {
    const int* i = std::get_if<int>(&c->value);
    return i ? *i : defaultValue;
  }
  return inner_.GetInt(key, defaultValue);
}

void JournaledPrefs::SetInt(std::string_view key, int value) {
  if (depth_ > 0) Stage(key, value);
  else inner_.SetInt(key, value);
}

float JournaledPrefs::GetFloat(std::string_view key, float defaultValue) const {
  if (const Change* c = Pending(key)) {
    const float* f = std::get_if<float>(&c->value);
    return f ? *f : defaultValue;
  }
  return inner_.GetFloat(key, defaultValue);
}

void JournaledPrefs::SetFloat(std::string_view key, float value) {
  if (depth_ > 0) Stage(key, value);
  else inner_.SetFloat(key, value);
}

std::string JournaledPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  if (const Change* c = Pending(key)) {
    const std::string* s = std::get_if<std::string>(&c->value);
    return s ? *s : std::string(defaultValue);
  }
  return inner_.GetString(key, defaultValue);
}

void JournaledPrefs::SetString(std::string_view key, std::string_view value) {
  if (depth_ > 0) Stage(key, std::string(value));
  else inner_.SetString(key, value);
}

bool JournaledPrefs::HasKey(std::string_view key) const { return Pending(key) || inner_.HasKey(key); }

void JournaledPrefs::DeleteKey(std::string_view key) {
  // Deletes are not part of a saved game; they go through at once.
  std::erase_if(pending_, [&](const Change& c) { return c.key == key; });
  inner_.DeleteKey(key);
}

void JournaledPrefs::DeleteAll() {
  pending_.clear();
  inner_.DeleteAll();
}
