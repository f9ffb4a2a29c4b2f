// Frames of the Block puzzle under bot play, in memory and with the SQLite store
// (support/bot_frames.h).
#include "bench/games/support/bot_frames.h"

int main() {
  return benchframes::Main("Game1010", "block",
                           [](px::Prefs& prefs) { prefs.SetString("KEY_1010_UNLOCK_SHAPES", "1100"); });  // past the guide
}
