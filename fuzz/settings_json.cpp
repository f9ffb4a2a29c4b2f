// The user-editable settings file: any text gives settings (the built-in ones for what could
// not be read), and the ad times stay in their range.
#include "app/core/settings.h"
#include "fuzz/fuzz_check.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  GameSettings s = GameSettings::Parse(std::string(AsText(data, size)), error);
  FUZZ_CHECK(std::isfinite(s.adLoadSeconds) && s.adLoadSeconds >= 0 && s.adLoadSeconds <= 60);
  FUZZ_CHECK(std::isfinite(s.adShowSeconds) && s.adShowSeconds >= 0 && s.adShowSeconds <= 120);
  s.StoreUrl();
  return 0;
}
