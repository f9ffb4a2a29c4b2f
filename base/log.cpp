#include "base/log.h"

#include <algorithm>

namespace px {

std::string_view LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

Log::Log() = default;

Log::~Log() {
  if (file_) std::fclose(file_);
}

bool Log::OpenFile(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    Warn("cannot open log file " + path + "; logging to stderr only");
    return false;
  }
  std::lock_guard lock(mutex_);
  if (file_) std::fclose(file_);
  file_ = f;
  return true;
}

int Log::AddSink(Sink sink) {
  std::lock_guard lock(mutex_);
  sinks_.emplace_back(nextSinkId_, std::move(sink));
  return nextSinkId_++;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(sinks_, [id](const auto& s) { return s.first == id; });
}

namespace {

// A line break would forge a line of its own and a NUL cut the line in most viewers: control
// bytes are written as escapes, whatever the caller passed (text in UTF-8 stays as it is).
std::string_view OneLine(std::string_view message, std::string& storage) {
  static constexpr char HEX[] = "0123456789abcdef";
  auto isControl = [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  };
  if (std::none_of(message.begin(), message.end(), isControl)) return message;
  storage.reserve(message.size() + 16);
  for (char c : message) {
    if (isControl(c)) {
      auto u = static_cast<unsigned char>(c);
      storage += "\\x";
      storage += HEX[u >> 4];
      storage += HEX[u & 15];
    } else {
      storage += c;
    }
  }
  return storage;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view raw) {
  if (level < level_) return;
  std::string storage;
  const std::string_view message = OneLine(raw, storage);
  std::lock_guard lock(mutex_);
  std::string_view name = LogLevelName(level);
  if (level >= stderrLevel_) {
    std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
  }
  if (file_) {
    if (clock_) std::fprintf(file_, "%10.3f ", clock_());
    std::fprintf(file_, "[%.*s] %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(message.size()), message.data());
    std::fflush(file_);
  }
  for (auto& [id, sink] : sinks_) sink(level, message);
}

LogCapture::LogCapture(Log& log, LogLevel min) : log_(log) {
  id_ = log_.AddSink([this, min](LogLevel level, std::string_view m) {
    if (level >= min) lines_.emplace_back(level, std::string(m));
  });
}

LogCapture::~LogCapture() { log_.RemoveSink(id_); }

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const auto& l) {
    return l.second.find(fragment) != std::string::npos;
  }));
}

int LogCapture::CountAtLeast(LogLevel level) const {
  return static_cast<int>(
      std::count_if(lines_.begin(), lines_.end(), [&](const auto& l) { return l.first >= level; }));
}

std::string Printable(std::string_view text, size_t maxLength) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  size_t n = text.size() < maxLength ? text.size() : maxLength;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f && c != '\\') {
      out += static_cast<char>(c);
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += "\\x";
      out += HEX[c >> 4];
      out += HEX[c & 15];
    }
  }
  if (text.size() > maxLength) out += "...";
  return out;
}

}  // namespace px
