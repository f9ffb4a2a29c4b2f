// The game-table entry of the Block puzzle.
#pragma once

#include "app/core/game_table.h"

GameEntry Block1010Entry();
