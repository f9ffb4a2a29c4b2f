#include "games/watersort/core/game_solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>

#include "games/watersort/core/water_rules.h"

namespace {

using MoveDef = GameSolver::MoveDef;

// A candidate pour, compact: the search writes and sorts many of them per position.
struct Move {
  uint8_t sourceIndex;
  uint8_t destIndex;
  uint8_t color;
  uint8_t height;
  int8_t priority;
};

constexpr int kColorBits = 5;
static_assert(WaterRules::MAX_COLOR_ID < (1 << kColorBits), "a colour id must fit its bits of a tube code");
constexpr int kCodesPerWord = 3;  // 20-bit tube codes, three to a 64-bit word
constexpr int kMaxMoves = GameSolver::MAX_TUBES * (GameSolver::MAX_TUBES - 1);
// Sorted code lists are padded to a fixed length so their loops have a fixed trip count.
constexpr int kNarrow = 16;
constexpr uint32_t kPad = 0xFFFFFFFFu;  // above every 20-bit code

// A tube as a 20-bit code: layer i (bottom first) in bits 5i..5i+4, 0 above the water. Colour
// ids start at 1, so a code is never 0 below its top layer.
using TubeCode = uint32_t;
constexpr TubeCode kAllGroups = 0x8421;  // 1 in each of the four 5-bit groups
constexpr TubeCode kCodeMask = 0xFFFFFu;

TubeCode CodeOf(const TubeLayers& t) {
  TubeCode code = 0;
  for (int i = 0; i < t.Count(); ++i) code |= static_cast<TubeCode>(t.Layer(i)) << (kColorBits * i);
  return code;
}

TubeCode Poured(TubeCode code, int count, int height) {
  return code & ((1u << (kColorBits * (count - height))) - 1u);
}

TubeCode Filled(TubeCode code, int count, int color, int height) {
  const TubeCode run = (static_cast<TubeCode>(color) * kAllGroups) & ((1u << (kColorBits * height)) - 1u);
  return code | run << (kColorBits * count);
}

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

// Hash of one tube; a position's hash is the sum over its tubes, so it does not depend on the
// order of the tubes and a move updates it from the two tubes it changes.
uint64_t TubeHash(TubeCode code) { return Mix(static_cast<uint64_t>(code) + 0x9E3779B97F4A7C15ULL); }

// One position being searched: the tube codes in index order with what the move rules read of
// each tube, and bit masks of the tubes that can receive each colour. A move changes two tubes,
// so everything here is updated tube by tube, never rebuilt.
class WorkingBoard {
 public:
  WorkingBoard(const std::vector<TubeLayers>& tubes, int capacity)
      : n_(static_cast<int>(tubes.size())), capacity_(capacity) {
    // Every tube starts empty, then takes its water.
    emptyMask_ = n_ >= 32 ? ~0u : (1u << n_) - 1u;
    for (int i = 0; i < n_; ++i) Set(i, CodeOf(tubes[static_cast<size_t>(i)]));
  }

  int Size() const { return n_; }
  TubeCode Code(int i) const { return code_[static_cast<size_t>(i)]; }
  int Count(int i) const { return count_[static_cast<size_t>(i)]; }
  uint64_t Hash() const {
    uint64_t h = 0;
    for (int i = 0; i < n_; ++i) h += TubeHash(Code(i));
    return h;
  }
  // Every tube empty, or full and of one colour.
  bool IsComplete() const { return unsettledMask_ == 0; }

  void Set(int i, TubeCode code) {
    const size_t at = static_cast<size_t>(i);
    const uint32_t bit = 1u << i;
    if (count_[at] == 0) {
      emptyMask_ &= ~bit;
    } else {
      targetMask_[top_[at]] &= ~bit;
    }
    code_[at] = code;
    const int count = (std::bit_width(code) + kColorBits - 1) / kColorBits;
    count_[at] = static_cast<uint8_t>(count);
    if (count == 0) {
      top_[at] = 0;
      run_[at] = 0;
      emptyMask_ |= bit;
    } else {
      const int top = static_cast<int>(code >> (kColorBits * (count - 1)));
      // Layers equal to the top colour become 0; the run ends at the highest non-zero layer.
      const TubeCode diff = code ^ ((static_cast<TubeCode>(top) * kAllGroups) & ((1u << (kColorBits * count)) - 1u));
      top_[at] = static_cast<uint8_t>(top);
      run_[at] = static_cast<uint8_t>(diff == 0 ? count : count - 1 - (std::bit_width(diff) - 1) / kColorBits);
      if (count < capacity_) targetMask_[static_cast<size_t>(top)] |= bit;
    }
    if (Settled(at)) {
      unsettledMask_ &= ~bit;
    } else {
      unsettledMask_ |= bit;
    }
  }

  // The candidate pours in generation order (sources ascending, then targets ascending), with
  // the solver's pruning: a target is an empty tube or a not-full tube topped with the source's
  // colour; a single-coloured tube never goes into an empty one; a tube one layer short of
  // complete is never poured from; a complete tube is never a source.
  int GenerateMoves(Move* __restrict out) const {
    const int capacity = capacity_;
    const uint32_t emptyMask = emptyMask_;
    int moves = 0;
    // Every tube neither empty nor complete can be a source.
    for (uint32_t sources = unsettledMask_; sources != 0; sources &= sources - 1) {
      const int i = std::countr_zero(sources);
      const size_t s = static_cast<size_t>(i);
      const int count = count_[s];
      const int run = run_[s];
      const bool mono = run == count;
      const bool missingOne = mono && count == capacity - 1;
      uint32_t targets = (mono ? 0u : emptyMask) | (missingOne ? 0u : targetMask_[top_[s]]);
      targets &= ~(1u << i);
      while (targets != 0) {
        const int j = std::countr_zero(targets);
        targets &= targets - 1;
        const size_t d = static_cast<size_t>(j);
        const int dCount = count_[d];
        const int h = dCount == 0 ? run : std::min(run, capacity - dCount);
        out[moves++] = Move{static_cast<uint8_t>(i), static_cast<uint8_t>(j), top_[s], static_cast<uint8_t>(h),
                            static_cast<int8_t>(Priority(capacity, count, run, dCount, run_[d], h))};
      }
    }
    return moves;
  }

 private:
  bool Settled(size_t at) const {
    return count_[at] == 0 || (count_[at] == capacity_ && run_[at] == count_[at]);
  }

  static int Priority(int capacity, int sCount, int sRun, int dCount, int dRun, int h) {
    const bool sMono = sRun == sCount;
    const bool dMono = dCount > 0 && dRun == dCount;
    if (h + dRun == capacity) return h <= dCount ? 5 : -1;  // fills the target with one colour
    if (dMono && sMono) return h <= dCount ? 4 : 0;
    if (dMono) return 2;
    return h >= sRun ? 1 : -2;  // onto an empty or mixed tube: the whole run, or part of it
  }

  int n_;
  int capacity_;
  std::array<TubeCode, GameSolver::MAX_TUBES> code_{};
  std::array<uint8_t, GameSolver::MAX_TUBES> count_{};
  std::array<uint8_t, GameSolver::MAX_TUBES> top_{};
  std::array<uint8_t, GameSolver::MAX_TUBES> run_{};
  uint32_t emptyMask_ = 0;
  std::array<uint32_t, WaterRules::MAX_COLOR_ID + 1> targetMask_{};  // not full, topped with the colour
  uint32_t unsettledMask_ = 0;  // neither empty nor complete: the possible sources
};

// Best first; equal priorities keep their generation order.
void SortByPriority(Move* moves, int count) {
  for (int i = 1; i < count; ++i) {
    const Move m = moves[i];
    int k = i;
    while (k > 0 && moves[k - 1].priority < m.priority) {
      moves[k] = moves[k - 1];
      --k;
    }
    moves[k] = m;
  }
}

// The visited set: canonical keys of W words (sorted tube codes, packed) in one arena, found
// through an open-addressing table of (hash tag, key index) entries.
template <int W>
class KeySet {
 public:
  KeySet() { table_.assign(1u << 10, 0); }

  // Adds the key; false when it was there already.
  bool Insert(const uint64_t* key, uint64_t hash) {
    const auto tag = static_cast<uint32_t>(hash >> 32);
    if ((size_ + 1) * 2 > table_.size()) Grow();
    const size_t mask = table_.size() - 1;
    for (size_t slot = Slot(tag, mask);; slot = (slot + 1) & mask) {
      const uint64_t entry = table_[slot];
      if (entry == 0) {
        table_[slot] = static_cast<uint64_t>(tag) << 32 | (size_ + 1);
        if (size_ % kBlockKeys == 0) blocks_.push_back(std::make_unique<uint64_t[]>(kBlockKeys * W));
        std::copy(key, key + W, KeyAt(size_));
        ++size_;
        return true;
      }
      if (static_cast<uint32_t>(entry >> 32) == tag) {
        const size_t index = (entry & 0xFFFFFFFFu) - 1;
        if (std::equal(key, key + W, KeyAt(index))) return false;
      }
    }
  }

  // Starts loading the table slot of `hash` while the caller builds the key.
  void Prefetch(uint64_t hash) const {
    __builtin_prefetch(&table_[Slot(static_cast<uint32_t>(hash >> 32), table_.size() - 1)]);
  }

  size_t Size() const { return size_; }
  size_t Bytes() const {
    return blocks_.size() * kBlockKeys * W * sizeof(uint64_t) + table_.capacity() * sizeof(uint64_t);
  }

 private:
  // Keys live in fixed blocks, so a growing set never copies them or holds two copies.
  static constexpr size_t kBlockKeys = 4096;

  uint64_t* KeyAt(size_t index) const { return &blocks_[index / kBlockKeys][(index % kBlockKeys) * W]; }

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

  size_t size_ = 0;
  std::vector<std::unique_ptr<uint64_t[]>> blocks_;
  std::vector<uint64_t> table_;
};

// A child kept when its position was expanded: the move that reaches it.
struct Child {
  uint8_t source;
  uint8_t dest;
  uint8_t color;
  uint8_t height;
  int8_t priority;
  uint64_t hash;  // of the child position
};

// One position on the search path: its children (a range of the children buffer, tried from
// the last to the first), the move that led to it and what that move replaced.
struct Frame {
  uint32_t firstChild;
  uint32_t childCount;
  uint32_t tried;
  Child move;  // from the parent frame; unused for the start
  TubeCode oldSource;
  TubeCode oldDest;
  uint64_t parentHash;
};

// The depth-first search. Pushing every new child of a position on a stack and popping the
// last one explores exactly as walking the children of each position, best first, down to
// the end before the next: that walk is done here on one working board, moves applied on the
// way down and taken back on the way up. A child's key enters the visited set when its parent
// is expanded, so no position is entered twice; the start's own key is not entered.
template <int N>
class Search {
 public:
  // Sorted code lists hold N entries (the tubes, then padding); a key is their packed form.
  static constexpr int kWords = (N + kCodesPerWord - 1) / kCodesPerWord;

  Search(const GameSolver::GameState& start, GameSolver::Limits limits)
      : board_(start.allTubes(), start.capacity()), n_(board_.Size()), limits_(limits) {}

  GameSolver::Result Run() {
    GameSolver::Result result;
    result.outcome = Outcome();
    result.positions = static_cast<int64_t>(visited_.Size()) + 1;
    if (result.outcome == GameSolver::Outcome::SOLVED) {
      for (size_t f = 1; f < frames_.size(); ++f) {
        const Child& m = frames_[f].move;
        result.moves.push_back(MoveDef{m.source, m.dest, m.color, m.height, m.priority});
      }
    }
    result.peakBytes = visited_.Bytes() + children_.capacity() * sizeof(Child) +
                       childCodes_.capacity() * sizeof(TubeCode) +
                       frames_.capacity() * sizeof(Frame) + sorted_.capacity() * sizeof(TubeCode);
    return result;
  }

 private:
  GameSolver::Outcome Outcome() {
    if (board_.IsComplete()) return GameSolver::Outcome::SOLVED;
    std::vector<TubeCode> start(static_cast<size_t>(N), kPad);
    for (int i = 0; i < n_; ++i) start[static_cast<size_t>(i)] = board_.Code(i);
    std::sort(start.begin(), start.begin() + n_);
    sorted_ = start;
    frames_.push_back(Frame{0, 0, 0, Child{}, 0, 0, 0});
    hash_ = board_.Hash();
    if (!Expand()) return GameSolver::Outcome::LIMIT_REACHED;

    while (!frames_.empty()) {
      Frame& frame = frames_.back();
      if (frame.tried == frame.childCount) {
        Leave();
        continue;
      }
      const uint32_t index = frame.firstChild + frame.childCount - 1 - frame.tried;
      ++frame.tried;
      Enter(index);
      if (board_.IsComplete()) return GameSolver::Outcome::SOLVED;
      if (!Expand()) return GameSolver::Outcome::LIMIT_REACHED;
    }
    return GameSolver::Outcome::UNSOLVABLE;
  }

  // Generates the moves of the working position and keeps, in push order, the children whose
  // keys are new, with their sorted codes. False when the position limit is reached.
  bool Expand() {
    Frame& frame = frames_.back();
    frame.firstChild = static_cast<uint32_t>(children_.size());
    const int count = board_.GenerateMoves(moves_.data());
    SortByPriority(moves_.data(), count);
    const TubeCode* sorted = &sorted_[sorted_.size() - static_cast<size_t>(N)];
    place_.fill(-1);
    const bool parentInSet = frames_.size() >= 3;
    for (int i = 0; i < n_; ++i) oldHash_[static_cast<size_t>(i)] = TubeHash(board_.Code(i));
    for (int m = count - 1; m >= 0; --m) {  // lowest priority first: the best is tried first
      const Move& move = moves_[static_cast<size_t>(m)];
      const TubeCode oldSource = board_.Code(move.sourceIndex);
      const TubeCode oldDest = board_.Code(move.destIndex);
      const TubeCode source = Poured(oldSource, board_.Count(move.sourceIndex), move.height);
      const TubeCode dest = Filled(oldDest, board_.Count(move.destIndex), move.color, move.height);
      // Pouring straight back gives the parent position, whose key is in the set unless the
      // parent is the start.
      if (parentInSet && move.sourceIndex == frame.move.dest && move.destIndex == frame.move.source &&
          source == frame.oldDest && dest == frame.oldSource) {
        continue;
      }
      const uint64_t childHash = hash_ - OldHash(move.sourceIndex) - OldHash(move.destIndex) +
                                 TubeHash(source) + TubeHash(dest);
      visited_.Prefetch(childHash);
      const int at = PlaceOf(sorted, move.sourceIndex);
      int atDest = PlaceOf(sorted, move.destIndex);
      if (atDest == at) ++atDest;  // two equal tubes: the next entry
      ChildCodes(sorted, at, atDest, source, dest, childSorted_.data());
      Pack(childSorted_.data(), key_.data());
      if (!visited_.Insert(key_.data(), childHash)) continue;
      if (static_cast<int64_t>(visited_.Size()) + 1 >= limits_.maxPositions) return false;
      children_.push_back(Child{move.sourceIndex, move.destIndex, move.color, move.height, move.priority, childHash});
      childCodes_.insert(childCodes_.end(), childSorted_.begin(), childSorted_.begin() + N);
    }
    frames_.back().childCount = static_cast<uint32_t>(children_.size()) - frame.firstChild;
    return true;
  }

  // Applies the frame's child `index` and opens its frame.
  void Enter(uint32_t index) {
    const Child move = children_[index];
    const TubeCode oldSource = board_.Code(move.source);
    const TubeCode oldDest = board_.Code(move.dest);
    const auto codes = childCodes_.begin() + static_cast<std::ptrdiff_t>(index) * N;
    sorted_.insert(sorted_.end(), codes, codes + N);
    const uint64_t parentHash = hash_;
    hash_ = move.hash;
    board_.Set(move.source, Poured(oldSource, board_.Count(move.source), move.height));
    board_.Set(move.dest, Filled(oldDest, board_.Count(move.dest), move.color, move.height));
    frames_.push_back(Frame{0, 0, 0, move, oldSource, oldDest, parentHash});
  }

  // Closes the current frame and takes its move back.
  void Leave() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    children_.resize(frame.firstChild);
    childCodes_.resize(static_cast<size_t>(frame.firstChild) * N);
    sorted_.resize(sorted_.size() - static_cast<size_t>(N));
    if (frames_.empty()) return;
    hash_ = frame.parentHash;
    board_.Set(frame.move.source, frame.oldSource);
    board_.Set(frame.move.dest, frame.oldDest);
  }

  // The sorted codes of a child (N entries, padding after the codes): the parent's without
  // the entries at `removeA` and `removeB` (distinct places), with the two new codes put in. Each output entry is picked from where
  // it must come from, so the loop has no data-dependent branch and writes in order.
  static void ChildCodes(const TubeCode* __restrict parent, int removeA, int removeB, TubeCode newA,
                         TubeCode newB, TubeCode* __restrict out) {
    const int r1 = std::min(removeA, removeB);
    const int r2 = std::max(removeA, removeB);
    const TubeCode x1 = std::min(newA, newB);
    const TubeCode x2 = std::max(newA, newB);
    int less1 = 0;
    int less2 = 0;
    for (int i = 0; i < N; ++i) {  // the padding sorts after every code
      less1 += static_cast<int>(parent[i] < x1);
      less2 += static_cast<int>(parent[i] < x2);
    }
    less1 -= static_cast<int>(parent[r1] < x1) + static_cast<int>(parent[r2] < x1);
    less2 -= static_cast<int>(parent[r1] < x2) + static_cast<int>(parent[r2] < x2);
    // x1 goes to place less1, x2 to place less2 + 1; the kept codes fill the other places.
    const int at2 = less2 + 1;
    for (int k = 0; k < N; ++k) {
      const int kept = k - static_cast<int>(k > less1) - static_cast<int>(k > at2);
      const int from = std::min(N - 1, kept + static_cast<int>(kept >= r1) + static_cast<int>(kept >= r2 - 1));
      TubeCode v = parent[from];
      v = k == less1 ? x1 : v;
      v = k == at2 ? x2 : v;
      out[k] = v;
    }
  }

  uint64_t OldHash(int tube) const { return oldHash_[static_cast<size_t>(tube)]; }

  // Where a tube's code sits in the sorted codes of the position being expanded (the first of
  // equal codes), counted once per position.
  int PlaceOf(const TubeCode* __restrict sorted, int tube) {
    int& place = place_[static_cast<size_t>(tube)];
    if (place < 0) {
      const TubeCode code = board_.Code(tube);
      int below = 0;
      for (int i = 0; i < N; ++i) below += static_cast<int>(sorted[i] < code);
      place = below;
    }
    return place;
  }

  // Packs the sorted codes three to a word; the padding packs as the same constant in every
  // key of the search, so it changes no comparison.
  static void Pack(const TubeCode* __restrict sortedCodes, uint64_t* __restrict key) {
    for (int w = 0; w < kWords; ++w) {
      uint64_t word = 0;
      for (int k = 0; k < kCodesPerWord; ++k) {
        const int i = w * kCodesPerWord + k;
        if (i < N) word |= static_cast<uint64_t>(sortedCodes[i] & kCodeMask) << (20 * k);
      }
      key[w] = word;
    }
  }

  WorkingBoard board_;
  int n_;
  GameSolver::Limits limits_;
  KeySet<kWords> visited_;
  uint64_t hash_ = 0;
  std::vector<Frame> frames_;        // the search path, start first
  std::vector<Child> children_;      // the children of every frame on the path
  std::vector<TubeCode> childCodes_;  // N sorted codes per child
  std::vector<TubeCode> sorted_;     // N sorted codes per frame
  std::array<Move, kMaxMoves> moves_{};
  std::array<TubeCode, N> childSorted_{};
  std::array<int, GameSolver::MAX_TUBES> place_{};  // PlaceOf, -1 until looked up
  std::array<uint64_t, GameSolver::MAX_TUBES> oldHash_{};  // TubeHash of each tube, per expansion
  std::array<uint64_t, kWords> key_{};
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
      if (!WaterRules::IsValidColorId(color)) {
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
  // Boards of up to 16 tubes, all real levels, search with the narrower lists and keys.
  if (gameState.allTubes().size() <= static_cast<size_t>(kNarrow)) {
    return Search<kNarrow>(gameState, limits).Run();
  }
  return Search<MAX_TUBES>(gameState, limits).Run();
}

std::optional<std::vector<GameSolver::MoveDef>> GameSolver::SolveBoard(const GameState& gameState) {
  Result result = Solve(gameState);
  if (result.outcome != Outcome::SOLVED) return std::nullopt;
  return std::move(result.moves);
}

std::vector<GameSolver::MoveDef> GameSolver::GetAllPossibleMoves(const GameState& gameState) {
  if (!gameState.IsValid()) return {};
  const WorkingBoard board(gameState.allTubes(), gameState.capacity());
  std::vector<Move> moves(static_cast<size_t>(kMaxMoves));
  const int count = board.GenerateMoves(moves.data());
  SortByPriority(moves.data(), count);
  std::vector<MoveDef> out;
  for (int i = 0; i < count; ++i) {
    const Move& m = moves[static_cast<size_t>(i)];
    out.push_back(MoveDef{m.sourceIndex, m.destIndex, m.color, m.height, m.priority});
  }
  return out;
}

bool GameSolver::IsGameComplete(const GameState& gameState) {
  if (!gameState.IsValid()) return false;
  return WorkingBoard(gameState.allTubes(), gameState.capacity()).IsComplete();
}
