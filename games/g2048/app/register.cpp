#include "games/g2048/app/register.h"

// The play scenes are not built yet: the registry keeps its placeholders for them.
void RegisterG2048Scenes(px::App&) {}
void RegisterG2048Bots(px::App&) {}
