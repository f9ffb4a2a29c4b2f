// The autoplay bot of Water Sort. It plays through the real input path (taps on tubes and
// buttons): the guide's steps, then the first move of a solution of the board as it stands (so
// pours overlap as a quick player's do), an undo and a paid hint now and then, an extra tube or a
// restart when the board has no solution; it opens the treasure boxes, answers every dialog,
// closes ad overlays and reports a summary line.
#pragma once

#include <memory>

#include "engine/runtime/bot.h"

std::unique_ptr<px::Bot> MakeWaterSortBot(px::App& app);
