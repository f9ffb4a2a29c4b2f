// The committed resources (resources/) read straight from the source tree, for tests and
// benchmarks that load level or locale files without an App.
#pragma once

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace pxtest {

// The file at `path` below resources/, or nullopt when it cannot be read.
inline std::optional<std::string> ReadResource(std::string_view path) {
  std::ifstream in(std::string(PEBBLIX_RESOURCE_DIR) + "/" + std::string(path), std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace pxtest
