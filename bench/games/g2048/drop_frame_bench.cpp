// Frames of Drop 2048 under bot play, in memory and with the SQLite store (support/bot_frames.h).
#include "bench/games/support/bot_frames.h"

int main() {
  return benchframes::Main("Drop2048", "drop", [](px::Prefs& prefs) { prefs.SetInt("KEY_GUIDE_DONE_Drop_2048", 1); });
}
