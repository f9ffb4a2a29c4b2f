#include "games/watersort/game_solver.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using MoveDef = GameSolver::MoveDef;

constexpr int kColorBits = 5;
constexpr int kMaxColor = (1 << kColorBits) - 1;
constexpr int kCodesPerWord = 3;  // 20-bit tube codes, three to a 64-bit word
constexpr int kMaxMoves = GameSolver::MAX_TUBES * (GameSolver::MAX_TUBES - 1);

// What the move rules read of a tube, computed once per position.
struct TubeFacts {
  int count;
  int top;
  int run;
  bool mono;
  bool missingOne;
  bool canBeSource;
  bool full;
};

TubeFacts FactsOf(const TubeLayers& t, int capacity) {
  TubeFacts f{};
  f.count = t.Count();
  f.top = t.TopColor();
  f.run = t.TopRun();
  f.mono = f.count > 0 && f.run == f.count;
  f.full = f.count >= capacity;
  f.missingOne = f.mono && f.count == capacity - 1;
  f.canBeSource = f.count > 0 && !(f.full && f.mono);
  return f;
}

// Layers a pour from s onto a not-full d would move under the solver's pruning.
int CheckMoveHeight(const TubeFacts& s, const TubeFacts& d, int capacity) {
  if (d.count == 0) return s.mono ? 0 : s.run;  // a whole single colour gains nothing moved
  if (s.missingOne) return 0;                    // one short of complete: never a source
  if (s.top != d.top) return 0;
  return std::min(s.run, capacity - d.count);
}

int PriorityOf(const TubeFacts& s, const TubeFacts& d, int h, int capacity) {
  if (h + d.run == capacity) return h <= d.count ? 5 : -1;
  if (d.mono && s.mono) return h <= d.count ? 4 : 0;
  if (d.mono) return 2;
  return h >= s.run ? 1 : -2;
}

// Candidate pours in generation order: sources ascending, then targets ascending.
int GenerateMoves(const TubeFacts* facts, int n, int capacity, MoveDef* out) {
  int count = 0;
  for (int i = 0; i < n; ++i) {
    const TubeFacts& s = facts[i];
    if (!s.canBeSource) continue;
    for (int j = 0; j < n; ++j) {
      if (j == i || facts[j].full) continue;
      const int h = CheckMoveHeight(s, facts[j], capacity);
      if (h <= 0) continue;
      out[count++] = MoveDef{i, j, s.top, h, PriorityOf(s, facts[j], h, capacity)};
    }
  }
  return count;
}

// Best first; equal priorities keep their generation order.
void SortByPriority(MoveDef* moves, int count) {
  for (int i = 1; i < count; ++i) {
    const MoveDef m = moves[i];
    int k = i;
    while (k > 0 && moves[k - 1].priority < m.priority) {
      moves[k] = moves[k - 1];
      --k;
    }
    moves[k] = m;
  }
}

bool IsComplete(const TubeLayers* tubes, int n, int capacity) {
  for (int i = 0; i < n; ++i) {
    const TubeLayers& t = tubes[i];
    if (t.IsEmpty()) continue;
    if (t.Count() != capacity || !t.IsMono()) return false;
  }
  return true;
}

uint32_t CodeOf(const TubeLayers& t) {
  return static_cast<uint32_t>(t.layers[0]) | static_cast<uint32_t>(t.layers[1]) << 5 |
         static_cast<uint32_t>(t.layers[2]) << 10 | static_cast<uint32_t>(t.layers[3]) << 15;
}

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

// The visited set: canonical keys (sorted tube codes, packed) in one arena, found through an
// open-addressing table of (hash tag, key index) entries.
class KeySet {
 public:
  explicit KeySet(int words) : words_(words) { table_.assign(1u << 12, 0); }

  // Adds the key; false when it was there already.
  bool Insert(const uint64_t* key) {
    uint64_t h = 0x9E3779B97F4A7C15ULL;
    for (int w = 0; w < words_; ++w) h = Mix(h ^ key[w]);
    const auto tag = static_cast<uint32_t>(h >> 32);
    if ((size_ + 1) * 2 > table_.size()) Grow();
    const size_t mask = table_.size() - 1;
    for (size_t slot = Slot(tag, mask);; slot = (slot + 1) & mask) {
      const uint64_t entry = table_[slot];
      if (entry == 0) {
        table_[slot] = static_cast<uint64_t>(tag) << 32 | (size_ + 1);
        keys_.insert(keys_.end(), key, key + words_);
        ++size_;
        return true;
      }
      if (static_cast<uint32_t>(entry >> 32) == tag) {
        const size_t index = (entry & 0xFFFFFFFFu) - 1;
        if (std::memcmp(&keys_[index * static_cast<size_t>(words_)], key,
                        sizeof(uint64_t) * static_cast<size_t>(words_)) == 0) {
          return false;
        }
      }
    }
  }

  size_t Size() const { return size_; }
  size_t Bytes() const { return keys_.capacity() * sizeof(uint64_t) + table_.capacity() * sizeof(uint64_t); }

 private:
  static size_t Slot(uint32_t tag, size_t mask) {
    return static_cast<size_t>(static_cast<uint64_t>(tag) * 0x9E3779B97F4A7C15ULL >> 20) & mask;
  }

  void Grow() {
    std::vector<uint64_t> old;
    old.swap(table_);
    table_.assign(old.size() * 2, 0);
    const size_t mask = table_.size() - 1;
    for (uint64_t entry : old) {
      if (entry == 0) continue;
      size_t slot = Slot(static_cast<uint32_t>(entry >> 32), mask);
      while (table_[slot] != 0) slot = (slot + 1) & mask;
      table_[slot] = entry;
    }
  }

  int words_;
  size_t size_ = 0;
  std::vector<uint64_t> keys_;
  std::vector<uint64_t> table_;
};

// How a position was reached: its parent and the move from there. Node 0 is the start.
struct Node {
  int32_t parent;
  uint8_t source;
  uint8_t dest;
  uint8_t color;
  uint8_t height;
  int8_t priority;
};

class Search {
 public:
  Search(const GameSolver::GameState& start, GameSolver::Limits limits)
      : n_(static_cast<int>(start.allTubes().size())),
        capacity_(start.capacity()),
        words_(std::max(1, (n_ + kCodesPerWord - 1) / kCodesPerWord)),
        limits_(limits),
        visited_(words_) {
    stackTubes_ = start.allTubes();
    stackNodes_.push_back(0);
    nodes_.push_back(Node{-1, 0, 0, 0, 0, 0});
  }

  GameSolver::Result Run() {
    GameSolver::Result result;
    result.outcome = Outcome();
    result.positions = static_cast<int64_t>(visited_.Size()) + 1;
    if (result.outcome == GameSolver::Outcome::SOLVED) result.moves = PathTo(solvedNode_);
    result.peakBytes = visited_.Bytes() + nodes_.capacity() * sizeof(Node) +
                       stackNodes_.capacity() * sizeof(uint32_t) +
                       stackTubes_.capacity() * sizeof(TubeLayers);
    return result;
  }

 private:
  GameSolver::Outcome Outcome() {
    std::array<TubeLayers, GameSolver::MAX_TUBES> cur{};
    std::array<TubeFacts, GameSolver::MAX_TUBES> facts{};
    std::array<uint32_t, GameSolver::MAX_TUBES> codes{};
    std::array<uint32_t, GameSolver::MAX_TUBES> sorted{};
    std::array<uint32_t, GameSolver::MAX_TUBES> childSorted{};
    std::array<uint64_t, (GameSolver::MAX_TUBES + kCodesPerWord - 1) / kCodesPerWord> key{};
    std::array<MoveDef, kMaxMoves> moves{};
    const size_t n = static_cast<size_t>(n_);

    while (!stackNodes_.empty()) {
      const uint32_t node = stackNodes_.back();
      stackNodes_.pop_back();
      std::copy(stackTubes_.end() - n_, stackTubes_.end(), cur.begin());
      stackTubes_.resize(stackTubes_.size() - n);

      if (IsComplete(cur.data(), n_, capacity_)) {
        solvedNode_ = node;
        return GameSolver::Outcome::SOLVED;
      }
      for (size_t i = 0; i < n; ++i) {
        facts[i] = FactsOf(cur[i], capacity_);
        codes[i] = CodeOf(cur[i]);
      }
      const int count = GenerateMoves(facts.data(), n_, capacity_, moves.data());
      if (count == 0) continue;
      SortByPriority(moves.data(), count);
      std::copy(codes.begin(), codes.begin() + n_, sorted.begin());
      std::sort(sorted.begin(), sorted.begin() + n_);

      // Lowest priority pushed first, so the best move is popped next.
      for (int m = count - 1; m >= 0; --m) {
        const MoveDef& move = moves[static_cast<size_t>(m)];
        TubeLayers source = cur[static_cast<size_t>(move.sourceIndex)];
        TubeLayers dest = cur[static_cast<size_t>(move.destIndex)];
        source.Pop(move.height);
        dest.Push(move.color, move.height);
        ReplaceSorted(sorted.data(), codes[static_cast<size_t>(move.sourceIndex)],
                      codes[static_cast<size_t>(move.destIndex)], CodeOf(source), CodeOf(dest),
                      childSorted.data());
        Pack(childSorted.data(), key.data());
        if (!visited_.Insert(key.data())) continue;
        if (static_cast<int64_t>(visited_.Size()) + 1 >= limits_.maxPositions) {
          return GameSolver::Outcome::LIMIT_REACHED;
        }
        nodes_.push_back(Node{static_cast<int32_t>(node), static_cast<uint8_t>(move.sourceIndex),
                              static_cast<uint8_t>(move.destIndex),
                              static_cast<uint8_t>(move.color), static_cast<uint8_t>(move.height),
                              static_cast<int8_t>(move.priority)});
        stackNodes_.push_back(static_cast<uint32_t>(nodes_.size() - 1));
        const size_t base = stackTubes_.size();
        stackTubes_.insert(stackTubes_.end(), cur.begin(), cur.begin() + n_);
        stackTubes_[base + static_cast<size_t>(move.sourceIndex)] = source;
        stackTubes_[base + static_cast<size_t>(move.destIndex)] = dest;
      }
    }
    return GameSolver::Outcome::UNSOLVABLE;
  }

  // The sorted codes of a child: the parent's with one occurrence each of the two old codes
  // swapped for the two new ones.
  void ReplaceSorted(const uint32_t* parent, uint32_t oldA, uint32_t oldB, uint32_t newA,
                     uint32_t newB, uint32_t* out) const {
    int k = 0;
    bool skippedA = false;
    bool skippedB = false;
    for (int i = 0; i < n_; ++i) {
      const uint32_t c = parent[i];
      if (!skippedA && c == oldA) {
        skippedA = true;
        continue;
      }
      if (!skippedB && c == oldB) {
        skippedB = true;
        continue;
      }
      out[k++] = c;
    }
    for (uint32_t c : {newA, newB}) {
      int at = k++;
      while (at > 0 && out[at - 1] > c) {
        out[at] = out[at - 1];
        --at;
      }
      out[at] = c;
    }
  }

  void Pack(const uint32_t* sortedCodes, uint64_t* key) const {
    for (int w = 0; w < words_; ++w) {
      uint64_t word = 0;
      for (int k = 0; k < kCodesPerWord; ++k) {
        const int i = w * kCodesPerWord + k;
        if (i < n_) word |= static_cast<uint64_t>(sortedCodes[i]) << (20 * k);
      }
      key[w] = word;
    }
  }

  std::vector<MoveDef> PathTo(uint32_t node) const {
    std::vector<MoveDef> path;
    for (int32_t at = static_cast<int32_t>(node); at > 0; at = nodes_[static_cast<size_t>(at)].parent) {
      const Node& nd = nodes_[static_cast<size_t>(at)];
      path.push_back(MoveDef{nd.source, nd.dest, nd.color, nd.height, nd.priority});
    }
    std::reverse(path.begin(), path.end());
    return path;
  }

  int n_;
  int capacity_;
  int words_;
  GameSolver::Limits limits_;
  KeySet visited_;
  std::vector<Node> nodes_;
  std::vector<uint32_t> stackNodes_;
  std::vector<TubeLayers> stackTubes_;  // n_ tubes per stacked position
  uint32_t solvedNode_ = 0;
};

}  // namespace

GameSolver::GameState::GameState(int capacity, const std::vector<std::vector<int>>& boardInfo)
    : capacity_(capacity) {
  if (capacity < 1 || capacity > TubeLayers::MAX_LAYERS) {
    error_ = "capacity " + std::to_string(capacity) + " is not 1 to 4";
    return;
  }
  if (boardInfo.size() > static_cast<size_t>(MAX_TUBES)) {
    error_ = "more than " + std::to_string(MAX_TUBES) + " tubes";
    return;
  }
  tubes_.reserve(boardInfo.size());
  for (const std::vector<int>& slots : boardInfo) {
    TubeLayers tube;
    for (int color : slots) {
      if (color == -1) continue;
      if (color < 1 || color > kMaxColor) {
        error_ = "colour id " + std::to_string(color) + " is out of range";
        return;
      }
      if (tube.Count() >= capacity) {
        error_ = "a tube holds more than " + std::to_string(capacity) + " layers";
        return;
      }
      tube.Push(color, 1);
    }
    tubes_.push_back(tube);
  }
}

GameSolver::Result GameSolver::Solve(const GameState& gameState, Limits limits) {
  if (!gameState.IsValid()) {
    Result invalid;
    invalid.outcome = Outcome::INVALID_BOARD;
    return invalid;
  }
  return Search(gameState, limits).Run();
}

std::optional<std::vector<GameSolver::MoveDef>> GameSolver::SolveBoard(const GameState& gameState) {
  Result result = Solve(gameState);
  if (result.outcome != Outcome::SOLVED) return std::nullopt;
  return std::move(result.moves);
}

std::vector<GameSolver::MoveDef> GameSolver::GetAllPossibleMoves(const GameState& gameState) {
  if (!gameState.IsValid()) return {};
  const std::vector<TubeLayers>& tubes = gameState.allTubes();
  std::vector<TubeFacts> facts;
  facts.reserve(tubes.size());
  for (const TubeLayers& t : tubes) facts.push_back(FactsOf(t, gameState.capacity()));
  std::vector<MoveDef> moves(tubes.size() * (tubes.size() > 0 ? tubes.size() - 1 : 0));
  const int count = GenerateMoves(facts.data(), static_cast<int>(tubes.size()),
                                  gameState.capacity(), moves.data());
  moves.resize(static_cast<size_t>(count));
  SortByPriority(moves.data(), count);
  return moves;
}

bool GameSolver::IsGameComplete(const GameState& gameState) {
  const std::vector<TubeLayers>& tubes = gameState.allTubes();
  return IsComplete(tubes.data(), static_cast<int>(tubes.size()), gameState.capacity());
}
