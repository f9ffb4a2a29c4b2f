// Every scene of the game, registered by name. "LoadingScene" comes first: it is where the
// game starts and what every scene change passes through.
#pragma once

namespace px {
class App;
}

void RegisterAllScenes(px::App& app);
// Bots for --autoplay, by scene.
void RegisterAllBots(px::App& app);
