// Sets a running App up as the game: installs the game table (the program's list unless a test
// gives its own), subscribes the layers' hooks
// (the daily tasks to the new day), and registers every scene by name, "LoadingScene" first,
// with the bots of --autoplay. The program and the scenario tests call it once per App.
#pragma once

#include <vector>

#include "app/game_list.h"

namespace px {
class App;
}

void InstallGame(px::App& app, std::vector<GameEntry> games = GameList());
