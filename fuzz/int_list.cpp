// The stored number and list formats: a list is read whole or refused, and what is read writes
// back to a text that reads the same.
#include "base/int_list.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = AsText(data, size);
  std::string error;
  std::optional<std::vector<int>> list = px::ParseIntList(text, &error);
  FUZZ_CHECK(list.has_value() == error.empty());
  if (list) {
    const std::string written = px::JoinIntList(*list);
    FUZZ_CHECK(px::ParseIntList(written) == list);
  }
  if (std::optional<int> n = px::ParseInt(text)) FUZZ_CHECK(px::ParseInt64(text) == *n);
  px::ParseInt64(text);
  px::SplitOnComma(text);
  return 0;
}
