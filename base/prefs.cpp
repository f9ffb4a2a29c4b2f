#include "base/prefs.h"

namespace px {

namespace {
template <class T>
T Read(const std::map<std::string, PrefValue, std::less<>>& values, std::string_view key, T def) {
  auto it = values.find(key);
  if (it == values.end()) return def;
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return def;
}
}  // namespace

int MemoryPrefs::GetInt(std::string_view key, int defaultValue) const {
  return Read<int>(values_, key, defaultValue);
}
void MemoryPrefs::SetInt(std::string_view key, int value) { values_[std::string(key)] = value; }
float MemoryPrefs::GetFloat(std::string_view key, float defaultValue) const {
  return Read<float>(values_, key, defaultValue);
}
void MemoryPrefs::SetFloat(std::string_view key, float value) { values_[std::string(key)] = value; }
std::string MemoryPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  return Read<std::string>(values_, key, std::string(defaultValue));
}
void MemoryPrefs::SetString(std::string_view key, std::string_view value) {
  values_[std::string(key)] = std::string(value);
}
bool MemoryPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }
void MemoryPrefs::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}
void MemoryPrefs::DeleteAll() { values_.clear(); }

}  // namespace px
