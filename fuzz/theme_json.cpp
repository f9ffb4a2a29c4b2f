// The theme file: any text gives a theme (defaults for what could not be read) whose numbers
// are all usable lengths.
#include <cmath>

#include "app/ui/theme_file.h"
#include "base/log.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  px::Log log;
  log.SetLevel(px::LogLevel::Error);
  log.SetStderrLevel(px::LogLevel::Error);
  px::Theme t = px::ParseTheme(AsText(data, size), log);
  for (const auto& [role, value] : t.fontSizes) FUZZ_CHECK(std::isfinite(value) && value >= 4 && value <= 400);
  for (const auto& [name, value] : t.radii) FUZZ_CHECK(std::isfinite(value) && value >= 0 && value <= 540);
  for (const auto& [kind, button] : t.buttons) {
    const px::Borders& b = button.slice.slice;
    FUZZ_CHECK(std::isfinite(b.left) && std::isfinite(b.top) && std::isfinite(b.right) && std::isfinite(b.bottom));
  }
  return 0;
}
