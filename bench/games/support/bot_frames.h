// Frames of a game under bot play on the headless front end: the time of every App::Frame
// (update, sequences, tweens, end of frame) while the game's bot plays through the real input
// path, ten minutes of play at 60 frames a second. Run once with the in-memory store and once
// with the SQLite store in a temporary folder, whose writer thread commits the saves; for that
// run it also prints how long a save took from the start of the frame that handed it over to its
// commit (from then on a kill of the process cannot lose it). Targets: frame p99 under 1 ms and
// p99.9 under 2 ms with the machine busy.
#pragma once

#include <functional>
#include <string>

#include "base/prefs.h"

namespace benchframes {

// Plays `scene` after `prepare` set up the player's store (a guide marked done, say) and prints
// both runs' figures; `name` names the temporary folder. Returns main's exit code.
int Main(const std::string& scene, const std::string& name, const std::function<void(px::Prefs&)>& prepare);

}  // namespace benchframes
