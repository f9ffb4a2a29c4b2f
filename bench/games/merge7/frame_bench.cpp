// Frames of Merge 7 under bot play, in memory and with the SQLite store (support/bot_frames.h).
#include "bench/games/support/bot_frames.h"

int main() {
  return benchframes::Main("GameMerged", "merge7", [](px::Prefs& prefs) { prefs.SetInt("KEY_GUIDE_DONE_Merged", 1); });
}
