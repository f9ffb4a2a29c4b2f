#include "platform/sdl/process_clock.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace px {

double MillisecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  if (!std::getline(stat, line)) return -1;
  // Fields after the command name (which may hold spaces) start with the state, field 3;
  // the start time is field 22, in clock ticks since boot.
  size_t pos = line.rfind(')');
  if (pos == std::string::npos) return -1;
  pos += 2;
  for (int field = 3; field < 22; ++field) {
    pos = line.find(' ', pos);
    if (pos == std::string::npos) return -1;
    ++pos;
  }
  double ticks = std::strtod(line.c_str() + pos, nullptr);
  long perSecond = sysconf(_SC_CLK_TCK);
  timespec now{};
  if (perSecond <= 0 || clock_gettime(CLOCK_BOOTTIME, &now) != 0) return -1;
  double seconds = static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9 - ticks / static_cast<double>(perSecond);
  return seconds * 1000.0;
}

}  // namespace px
