// How long this process has been running, by the kernel's record of when it started, so the
// figure includes loading the program and its libraries.
#pragma once

namespace px {

// Milliseconds since the process started (Linux: /proc/self/stat, to the kernel's clock tick,
// about 10 ms); -1 where that cannot be read.
double MillisecondsSinceProcessStart();

}  // namespace px
