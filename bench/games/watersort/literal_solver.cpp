#include "literal_solver.h"

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_set>

namespace literal_reference {

namespace {

using MoveDef = GameSolver::MoveDef;

struct TubeData {
  std::vector<int> colorInfos;
  int tubeCapacity = 4;
  int posIndex = 0;

  bool IsEmpty() const { return colorInfos.empty(); }
  bool IsFull() const { return static_cast<int>(colorInfos.size()) == tubeCapacity; }
  int FreeSpace() const { return tubeCapacity - static_cast<int>(colorInfos.size()); }
  int GetTopColor() const { return colorInfos.empty() ? -1 : colorInfos.back(); }
  int GetTopColorHeight() const {
    if (colorInfos.empty()) return 0;
    int run = 0;
    for (auto it = colorInfos.rbegin(); it != colorInfos.rend() && *it == colorInfos.back(); ++it) ++run;
    return run;
  }
  bool MonoColor() const {
    if (colorInfos.empty()) return false;
    return std::all_of(colorInfos.begin(), colorInfos.end(), [&](int c) { return c == colorInfos.front(); });
  }
  bool MissingOne() const { return MonoColor() && static_cast<int>(colorInfos.size()) == tubeCapacity - 1; }
  bool CanBeSource() const { return !IsEmpty() && !(IsFull() && MonoColor()); }
  std::string ToString() const {
    std::string out;
    for (int i = 0; i < tubeCapacity; ++i) {
      out += i < static_cast<int>(colorInfos.size()) ? std::to_string(colorInfos[static_cast<size_t>(i)]) : "-1";
    }
    return out;
  }
};

struct GameState {
  std::vector<TubeData> allTubes;
  int capacity = 4;
  std::shared_ptr<const GameState> parentState;
  MoveDef moveBeforeState;

  std::string ToString() const {
    std::vector<std::string> parts;
    for (const TubeData& t : allTubes) parts.push_back(t.ToString());
    std::sort(parts.begin(), parts.end());
    std::string key;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i > 0) key += ",";
      key += parts[i];
    }
    return key;
  }

  bool IsGameComplete() const {
    return std::all_of(allTubes.begin(), allTubes.end(),
                       [](const TubeData& t) { return t.IsEmpty() || (t.IsFull() && t.MonoColor()); });
  }

  void DoMove(const MoveDef& m) {
    moveBeforeState = m;
    auto& source = allTubes[static_cast<size_t>(m.sourceIndex)].colorInfos;
    source.resize(source.size() - static_cast<size_t>(m.height));
    auto& dest = allTubes[static_cast<size_t>(m.destIndex)].colorInfos;
    dest.insert(dest.end(), static_cast<size_t>(m.height), m.color);
  }
};

int CheckMoveHeight(const TubeData& s, const TubeData& d) {
  if (d.IsEmpty()) return s.MonoColor() ? 0 : s.GetTopColorHeight();
  if (s.MissingOne()) return 0;
  if (s.GetTopColor() != d.GetTopColor()) return 0;
  return std::min(s.GetTopColorHeight(), d.FreeSpace());
}

std::vector<MoveDef> GetAllPossibleMoves(const GameState& state) {
  std::vector<MoveDef> moves;
  const int n = static_cast<int>(state.allTubes.size());
  for (int i = 0; i < n; ++i) {
    const TubeData& s = state.allTubes[static_cast<size_t>(i)];
    if (!s.CanBeSource()) continue;
    for (int j = 0; j < n; ++j) {
      const TubeData& d = state.allTubes[static_cast<size_t>(j)];
      if (j == i || d.IsFull()) continue;
      const int h = CheckMoveHeight(s, d);
      if (h <= 0) continue;
      const int dRun = d.GetTopColorHeight();
      const int dLayers = static_cast<int>(d.colorInfos.size());
      int p;
      if (h + dRun == state.capacity) {
        p = h <= dLayers ? 5 : -1;
      } else if (d.MonoColor() && s.MonoColor()) {
        p = h <= dLayers ? 4 : 0;
      } else if (d.MonoColor()) {
        p = 2;
      } else {
        p = h >= s.GetTopColorHeight() ? 1 : -2;
      }
      moves.push_back(MoveDef{i, j, s.GetTopColor(), h, p});
    }
  }
  std::stable_sort(moves.begin(), moves.end(),
                   [](const MoveDef& a, const MoveDef& b) { return b.priority - a.priority < 0; });
  return moves;
}

}  // namespace

Outcome SolveBoard(int capacity, const std::vector<std::vector<int>>& boardInfo, int64_t maxPositions) {
  auto start = std::make_shared<GameState>();
  start->capacity = capacity;
  for (size_t i = 0; i < boardInfo.size(); ++i) {
    TubeData t;
    t.tubeCapacity = capacity;
    t.posIndex = static_cast<int>(i);
    for (int c : boardInfo[i]) {
      if (c != -1) t.colorInfos.push_back(c);
    }
    start->allTubes.push_back(std::move(t));
  }

  Outcome out;
  std::unordered_set<std::string> visited;
  std::vector<std::shared_ptr<const GameState>> stack{start};
  out.positions = 1;
  while (!stack.empty()) {
    std::shared_ptr<const GameState> s = stack.back();
    stack.pop_back();
    if (s->IsGameComplete()) {
      std::vector<MoveDef> path;
      for (const GameState* at = s.get(); at->parentState; at = at->parentState.get()) {
        path.push_back(at->moveBeforeState);
      }
      std::reverse(path.begin(), path.end());
      out.moves = std::move(path);
      return out;
    }
    const std::vector<MoveDef> moves = GetAllPossibleMoves(*s);
    for (auto it = moves.rbegin(); it != moves.rend(); ++it) {
      auto child = std::make_shared<GameState>(*s);  // deep copy of the tubes
      child->parentState = s;
      child->DoMove(*it);
      std::string key = child->ToString();
      if (!visited.insert(std::move(key)).second) continue;
      ++out.positions;
      if (out.positions >= maxPositions) {
        out.stopped = true;
        return out;
      }
      stack.push_back(std::move(child));
    }
  }
  return out;
}

}  // namespace literal_reference
