#include "platform/web/web_prefs.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/log.h"

namespace px {

namespace {

constexpr std::string_view kHeader = "pebblix-prefs 1 ";

bool Plain(unsigned char c) { return c > 0x20 && c < 0x7f && c != '%'; }

void Escape(std::string_view text, std::string& out) {
  static const char* kHex = "0123456789ABCDEF";
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    if (Plain(c)) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool Unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c == '%') {
      if (i + 2 >= text.size()) return false;
      int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (Plain(c)) {
      out += static_cast<char>(c);
    } else {
      return false;
    }
  }
  return true;
}

template <class T>
bool Number(std::string_view text, T& out, int base = 10) {
  if (text.empty()) return false;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
  return ec == std::errc() && ptr == text.data() + text.size();
}

// `line` split at every single space.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    size_t space = line.find(' ', start);
    out.push_back(line.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
    if (space == std::string_view::npos) return out;
    start = space + 1;
  }
}

}  // namespace

std::string EncodePrefsSnapshot(const PrefValues& values) {
  std::string out(kHeader);
  out += std::to_string(values.size());
  out += '\n';
  for (const auto& [key, value] : values) {
    if (const int* i = std::get_if<int>(&value)) {
      out += "i ";
      Escape(key, out);
      out += ' ';
      out += std::to_string(*i);
    } else if (const float* f = std::get_if<float>(&value)) {
      uint32_t bits = 0;
      std::memcpy(&bits, f, sizeof bits);
      char hex[9];
      std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(bits));
      out += "f ";
      Escape(key, out);
      out += ' ';
      out += hex;
    } else {
      out += "s ";
      Escape(key, out);
      out += ' ';
      Escape(std::get<std::string>(value), out);
    }
    out += '\n';
  }
  return out;
}

std::optional<PrefValues> DecodePrefsSnapshot(std::string_view text, std::string& why) {
  auto fail = [&](std::string reason) -> std::optional<PrefValues> {
    why = std::move(reason);
    return std::nullopt;
  };
  if (text.substr(0, kHeader.size()) != kHeader) return fail("not a prefs snapshot of this version");
  size_t eol = text.find('\n');
  if (eol == std::string_view::npos) return fail("no end to the header line");
  size_t count = 0;
  if (!Number(text.substr(kHeader.size(), eol - kHeader.size()), count)) return fail("unreadable value count");
  PrefValues values;
  size_t lineNo = 1;
  for (size_t pos = eol + 1; pos < text.size();) {
    ++lineNo;
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) return fail("line " + std::to_string(lineNo) + " has no end");
    std::vector<std::string_view> f = Fields(text.substr(pos, end - pos));
    pos = end + 1;
    std::string key, str;
    std::string where = "line " + std::to_string(lineNo);
    if (f.size() != 3 || f[0].size() != 1 || !Unescape(f[1], key)) return fail(where + " is unreadable");
    if (values.count(key)) return fail(where + " repeats a key");
    if (f[0] == "i") {
      int v = 0;
      if (!Number(f[2], v)) return fail(where + ": not a 32-bit integer");
      values.emplace(std::move(key), v);
    } else if (f[0] == "f") {
      uint32_t bits = 0;
      if (f[2].size() != 8 || !Number(f[2], bits, 16)) return fail(where + ": not a float");
      float v = 0;
      std::memcpy(&v, &bits, sizeof v);
      values.emplace(std::move(key), v);
    } else if (f[0] == "s") {
      if (!Unescape(f[2], str)) return fail(where + ": unreadable text");
      values.emplace(std::move(key), std::move(str));
    } else {
      return fail(where + ": unknown kind of value");
    }
  }
  if (values.size() != count)
    return fail("holds " + std::to_string(values.size()) + " values, its header says " + std::to_string(count));
  return values;
}

WebPrefs::WebPrefs(std::unique_ptr<PrefsStorage> storage, Log& log, bool readOnly)
    : storage_(std::move(storage)), log_(log), writable_(!readOnly) {
  if (readOnly)
    log_.Warn("the game is open in another tab, which keeps the saves: this tab plays without saving "
              "(close the other tab and reload this one to save here)");
  std::optional<std::string> text = storage_->Read();
  if (!text) return;  // a fresh install
  std::string why;
  if (std::optional<PrefValues> values = DecodePrefsSnapshot(*text, why)) {
    for (auto& [key, value] : *values) {
      if (const int* i = std::get_if<int>(&value)) memory_.SetInt(key, *i);
      else if (const float* f = std::get_if<float>(&value)) memory_.SetFloat(key, *f);
      else memory_.SetString(key, std::get<std::string>(value));
    }
    return;
  }
  if (readOnly) {
    log_.Warn("the saved preferences are unreadable (" + why + "); the tab that keeps the saves deals with them");
    return;
  }
  std::string aside = storage_->SetAside(*text);
  if (!aside.empty()) {
    log_.Warn("the saved preferences are unreadable (" + why + "); they were set aside as '" + aside +
              "' and the game starts from a fresh store");
  } else {
    writable_ = false;
    log_.Error("the saved preferences are unreadable (" + why + ") and could not be set aside; this session " +
               "plays without saving, and leaves them as they are");
  }
}

int WebPrefs::GetInt(std::string_view key, int defaultValue) const { return memory_.GetInt(key, defaultValue); }
float WebPrefs::GetFloat(std::string_view key, float defaultValue) const { return memory_.GetFloat(key, defaultValue); }
std::string WebPrefs::GetString(std::string_view key, std::string_view defaultValue) const {
  return memory_.GetString(key, defaultValue);
}
bool WebPrefs::HasKey(std::string_view key) const { return memory_.HasKey(key); }

void WebPrefs::SetInt(std::string_view key, int value) {
  memory_.SetInt(key, value);
  Changed();
}
void WebPrefs::SetFloat(std::string_view key, float value) {
  memory_.SetFloat(key, value);
  Changed();
}
void WebPrefs::SetString(std::string_view key, std::string_view value) {
  memory_.SetString(key, value);
  Changed();
}
void WebPrefs::DeleteKey(std::string_view key) {
  memory_.DeleteKey(key);
  Changed();
}
void WebPrefs::DeleteAll() {
  memory_.DeleteAll();
  Changed();
}

void WebPrefs::EndBatch() {
  if (batchDepth_ > 0) --batchDepth_;
  if (batchDepth_ == 0 && dirty_) Commit();
}

void WebPrefs::Changed() {
  dirty_ = true;
  if (batchDepth_ == 0) Commit();
}

void WebPrefs::Commit() {
  if (!writable_) return;
  if (storage_->Write(EncodePrefsSnapshot(memory_.Values()))) {
    dirty_ = false;
    if (warnedWrite_) log_.Info("the preferences are being saved again");
    warnedWrite_ = false;
    return;
  }
  // Kept in memory and written whole with the next change that goes through.
  if (!warnedWrite_) log_.Warn("the browser refused to save the preferences (storage full or disabled); "
                               "the game goes on and saves again with the next change");
  warnedWrite_ = true;
}

}  // namespace px
