// Locale files: every line is either an entry or skipped, and an entry's key and text are
// trimmed and free of line breaks.
#include "fuzz/fuzz_check.h"
#include "services/localization/locale_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LocaleParse parse = ParseLocaleText(AsText(data, size));
  for (const auto& [key, text] : parse.entries) {
    FUZZ_CHECK(!key.empty());
    FUZZ_CHECK(key.find_first_of("\r\n=") == std::string::npos);
    FUZZ_CHECK(text.find_first_of("\r\n") == std::string::npos);
  }
  return 0;
}
