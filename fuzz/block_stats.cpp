// The 2048 merge statistics format: read whole or refused, and what is read writes back to a
// text that reads the same.
#include "fuzz/fuzz_check.h"
#include "games/g2048/store/list_format.h"

using namespace px::g2048;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParsedBlockStats parsed = ParseBlockStats(AsText(data, size));
  if (!parsed.error.empty()) FUZZ_CHECK(parsed.stats.Empty());
  for (const auto& [power, count] : parsed.stats.Entries()) {
    FUZZ_CHECK(power >= 1 && power <= MAX_SAVED_POWER);
    FUZZ_CHECK(count >= 0);
  }
  ParsedBlockStats again = ParseBlockStats(FormatBlockStats(parsed.stats));
  FUZZ_CHECK(again.error.empty());
  FUZZ_CHECK(again.stats == parsed.stats);
  return 0;
}
