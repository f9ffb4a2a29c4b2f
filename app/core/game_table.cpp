#include "app/core/game_table.h"

#include "engine/scene/app.h"

namespace {
struct State {
  std::vector<GameEntry> entries;
};
State& S() { return px::App::Current().State<State>(); }

template <class Pred>
const GameEntry* Find(Pred pred) {
  for (const GameEntry& e : S().entries)
    if (pred(e)) return &e;
  return nullptr;
}
}  // namespace

void GameTable::Install(std::vector<GameEntry> entries) { S().entries = std::move(entries); }

const std::vector<GameEntry>& GameTable::Entries() { return S().entries; }

const GameEntry* GameTable::ByName(std::string_view gameName) {
  return Find([&](const GameEntry& e) { return e.gameName == gameName; });
}

const GameEntry* GameTable::ByScene(std::string_view sceneName) {
  return Find([&](const GameEntry& e) { return e.sceneName == sceneName; });
}

const GameEntry* GameTable::DefaultGame() {
  return Find([](const GameEntry& e) { return e.firstRunDone != nullptr; });
}
