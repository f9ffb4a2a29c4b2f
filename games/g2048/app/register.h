// The 2048 games' scenes ("Drop2048", "Shoot2048") and their bots, for the scene registry.
#pragma once

namespace px {
class App;
}

void RegisterG2048Scenes(px::App& app);
void RegisterG2048Bots(px::App& app);
