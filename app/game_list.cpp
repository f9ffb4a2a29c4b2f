#include "app/game_list.h"

#include "games/block/app/entry_1010.h"
#include "games/g2048/app/entry_2048.h"
#include "games/merge7/app/entry_merged.h"
#include "games/watersort/app/entry_water.h"

std::vector<GameEntry> GameList() {
  return {MergedEntry(), Drop2048Entry(), WaterSortEntry(), Shoot2048Entry(), Block1010Entry()};
}
