// An in-memory store that counts its writes, for tests that show a refused or repeated change
// writes nothing.
#pragma once

#include "base/prefs.h"

namespace pxtest {

class CountingPrefs : public px::MemoryPrefs {
 public:
  void SetInt(std::string_view k, int v) override {
    ++writes;
    MemoryPrefs::SetInt(k, v);
  }
  void SetString(std::string_view k, std::string_view v) override {
    ++writes;
    MemoryPrefs::SetString(k, v);
  }
  int writes = 0;
};

}  // namespace pxtest
