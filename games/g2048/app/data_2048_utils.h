// The 2048 games' static stores and routing flags, each kept per running App:
// DataDrop2048Utils and DataShootUtils over the saved-game stores, and the restore flags that
// scene routing sets (Drop2048Utils.restoreGame, Shoot2048Utils.restoreGame; true at start).
#pragma once

#include "games/g2048/store/data_2048_store.h"

struct DataDrop2048Utils {
  // The Drop 2048 store of the running App.
  static px::g2048::Drop2048Store& Get();
  static void InitUserData() { Get().InitUserData(); }
};

struct DataShootUtils {
  static px::g2048::Shoot2048Store& Get();
  static void InitUserData() { Get().InitUserData(); }
};

struct Drop2048Restore {
  static bool& restoreGame();
};

struct Shoot2048Restore {
  static bool& restoreGame();
};
