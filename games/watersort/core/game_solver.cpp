#include "games/watersort/core/game_solver.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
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

constexpr int kMaxMoves = GameSolver::MAX_TUBES * (GameSolver::MAX_TUBES - 1);
constexpr int kLayers = TubeLayers::MAX_LAYERS;

// A tube as a code: layer i (bottom first) in bits B*i .. B*i+B-1, 0 above the water. Colour ids
// start at 1, so a code is never 0 below its top layer, and codes of one width compare as the
// tubes' contents do.
template <int B>
constexpr uint32_t AllGroups() {
  uint32_t groups = 0;
  for (int i = 0; i < kLayers; ++i) groups |= 1u << (B * i);
  return groups;
}

// The bits of the lowest `layers` layers (up to all four, 32 bits at 8 bits a layer).
template <int B>
uint32_t LayerBits(int layers) {
  return static_cast<uint32_t>((uint64_t{1} << (B * layers)) - 1u);
}

template <int B>
uint32_t Poured(uint32_t code, int count, int height) {
  return code & LayerBits<B>(count - height);
}

template <int B>
uint32_t Filled(uint32_t code, int count, int color, int height) {
  const uint32_t run = (static_cast<uint32_t>(color) * AllGroups<B>()) & LayerBits<B>(height);
  return code | static_cast<uint32_t>(uint64_t{run} << (B * count));
}

uint64_t Mix(uint64_t h) {
  h ^= h >> 33;
  h *= 0xff51afd7ed558ccdULL;
  h ^= h >> 33;
  h *= 0xc4ceb9fe1a85ec53ULL;
  h ^= h >> 33;
  return h;
}

// The colours of a board renumbered 1, 2, ... in order of first appearance, so that the tube
// codes of the boards the game plays (at most 15 colours) fit 4 bits a layer.
struct Palette {
  std::array<uint8_t, WaterRules::MAX_COLOR_ID + 1> dense{};     // by colour id; 0: not on the board
  std::array<uint8_t, WaterRules::MAX_COLOR_ID + 1> original{};  // by dense id
  int count = 0;

  explicit Palette(const std::vector<TubeLayers>& tubes) {
    for (const TubeLayers& t : tubes) {
      for (int i = 0; i < t.Count(); ++i) {
        uint8_t& id = dense[static_cast<size_t>(t.Layer(i))];
        if (id != 0) continue;
        id = static_cast<uint8_t>(++count);
        original[static_cast<size_t>(count)] = static_cast<uint8_t>(t.Layer(i));
      }
    }
  }
};

// One position being searched: the tube codes (B bits a layer) of up to T tubes in index order
// with what the move rules read of each tube, and bit masks of the tubes that can receive each
// colour. A move changes two tubes, so everything here is updated tube by tube, never rebuilt.
template <int B, int T>
class WorkingBoard {
 public:
  // `palette`: the colour ids to code with; none keeps the board's own ids (they need B >= 5).
  WorkingBoard(const std::vector<TubeLayers>& tubes, int capacity, const Palette* palette)
      : n_(static_cast<int>(tubes.size())), capacity_(capacity) {
    // Every tube starts empty, then takes its water.
    emptyMask_ = n_ >= 32 ? ~0u : (1u << n_) - 1u;
    for (int i = 0; i < n_; ++i) {
      const TubeLayers& t = tubes[static_cast<size_t>(i)];
      uint32_t code = 0;
      for (int k = 0; k < t.Count(); ++k) {
        const int color = palette ? palette->dense[static_cast<size_t>(t.Layer(k))] : t.Layer(k);
        code |= static_cast<uint32_t>(color) << (B * k);
      }
      Set(i, code);
    }
  }

  int Size() const { return n_; }
  uint32_t Code(int i) const { return code_[static_cast<size_t>(i)]; }
  int Count(int i) const { return count_[static_cast<size_t>(i)]; }
  // Every tube empty, or full and of one colour.
  bool IsComplete() const { return unsettledMask_ == 0; }

  void Set(int i, uint32_t code) {
    const size_t at = static_cast<size_t>(i);
    const uint32_t bit = 1u << i;
    const int oldTop = top_[at];  // 0 when empty
    targetMask_[static_cast<size_t>(oldTop)] &= ~bit;
    sourcesOf_[static_cast<size_t>(oldTop)] &= ~bit;
    code_[at] = code;
    const int count = (std::bit_width(code) + B - 1) / B;
    count_[at] = static_cast<uint8_t>(count);
    int top = 0;
    int run = 0;
    if (count > 0) {
      top = static_cast<int>(code >> (B * (count - 1)));
      // Layers equal to the top colour become 0; the run ends at the highest non-zero layer.
      const uint32_t diff = code ^ ((static_cast<uint32_t>(top) * AllGroups<B>()) & LayerBits<B>(count));
      run = diff == 0 ? count : count - 1 - (std::bit_width(diff) - 1) / B;
    }
    top_[at] = static_cast<uint8_t>(top);
    run_[at] = static_cast<uint8_t>(run);
    const bool mono = count > 0 && run == count;
    const bool settled = count == 0 || (count == capacity_ && mono);
    emptyMask_ = (emptyMask_ & ~bit) | (count == 0 ? bit : 0u);
    monoMask_ = (monoMask_ & ~bit) | (mono ? bit : 0u);
    missingOneMask_ = (missingOneMask_ & ~bit) | (mono && count == capacity_ - 1 ? bit : 0u);
    unsettledMask_ = (unsettledMask_ & ~bit) | (settled ? 0u : bit);
    if (count > 0 && count < capacity_) targetMask_[static_cast<size_t>(top)] |= bit;
    if (!settled) sourcesOf_[static_cast<size_t>(top)] |= bit;
    Refresh(oldTop);
    if (top != oldTop) Refresh(top);
  }

  // The candidate pours in generation order (sources ascending, then targets ascending), with
  // the solver's pruning: a target is an empty tube or a not-full tube topped with the source's
  // colour; a single-coloured tube never goes into an empty one; a tube one layer short of
  // complete is never poured from; a complete tube is never a source.
  int GenerateMoves(Move* __restrict out) const {
    const int capacity = capacity_;
    const uint32_t emptyMask = emptyMask_;
    int moves = 0;
    // Every tube neither empty nor complete can be a source; only those with a target are
    // visited: the mixed ones when a tube is empty, and those another tube of their top colour
    // can take.
    const uint32_t withTarget = (emptyMask != 0 ? unsettledMask_ & ~monoMask_ : 0u) | partnered_;
    for (uint32_t sources = withTarget; sources != 0; sources &= sources - 1) {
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
  // Brings colour c's share of `partnered_` up to date: its sources (not one layer short of
  // complete) that some other not-full tube topped with c can take.
  void Refresh(int c) {
    if (c == 0) return;
    const size_t at = static_cast<size_t>(c);
    const uint32_t takers = targetMask_[at];
    const uint32_t sources = sourcesOf_[at] & ~missingOneMask_;
    // With two takers every source has one; with one, every source but that taker itself.
    const uint32_t share = takers == 0 ? 0u : (takers & (takers - 1)) != 0 ? sources : sources & ~takers;
    partnered_ ^= partneredOf_[at] ^ share;
    partneredOf_[at] = share;
  }

  static int Priority(int capacity, int sCount, int sRun, int dCount, int dRun, int h) {
    const bool sMono = sRun == sCount;
    const bool dMono = dCount > 0 && dRun == dCount;
    if (h + dRun == capacity) return h <= dCount ? 5 : -1;  // fills the target with one colour
    if (dMono && sMono) return h <= dCount ? 4 : 0;
    if (dMono) return 2;
    return h >= sRun ? 1 : -2;  // onto an empty or mixed tube: the whole run, or part of it
  }

  // Colour ids the codes can hold: 1 to 15 at 4 bits a layer, every id at 8.
  static constexpr size_t kColors = std::min(size_t{1} << B, size_t{WaterRules::MAX_COLOR_ID + 1});

  int n_;
  int capacity_;
  std::array<uint32_t, T> code_{};
  std::array<uint8_t, T> count_{};
  std::array<uint8_t, T> top_{};
  std::array<uint8_t, T> run_{};
  uint32_t emptyMask_ = 0;
  uint32_t monoMask_ = 0;        // of one colour
  uint32_t missingOneMask_ = 0;  // of one colour, one layer short of full
  uint32_t unsettledMask_ = 0;   // neither empty nor complete: the possible sources
  // By colour (index 0 unused): the not-full tubes topped with it, the possible sources topped
  // with it, and those sources that another tube topped with it can take. The tubes of each
  // top colour are apart, so `partnered_` is the union of the last, kept by exclusive or.
  std::array<uint32_t, kColors> targetMask_{};
  std::array<uint32_t, kColors> sourcesOf_{};
  std::array<uint32_t, kColors> partneredOf_{};
  uint32_t partnered_ = 0;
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

// A position's key: its L tube codes sorted ascending, the lanes after the last tube holding the
// largest code (the same in every key of one search, so they change no comparison). Two
// positions that differ only in the order of their tubes have the same key. No key of a search
// is all zero (that would be a board without water, which is solved before any search), so the
// visited set marks its free slots with zeros. The helpers below work on keys in place.
template <class Code, int L>
struct Keys {
  static constexpr Code kPad = static_cast<Code>(~Code{0});
  static constexpr size_t kBytes = sizeof(Code) * L;

  // Lanes of the sorted `key` below `v`: a binary search without branches (L is a power of two).
  static int Rank(const Code* __restrict key, uint32_t v) {
    const Code* at = key;
#pragma GCC unroll 8
    for (int half = L / 2; half > 0; half /= 2) at += static_cast<int>(at[half - 1] < v) * half;
    return static_cast<int>(at - key) + static_cast<int>(*at < v);
  }

  // `key` without its lane `r`, with `v` put in so the lanes stay sorted; `j` is where v goes
  // (the lanes of key other than r that are below it). The lanes between r and j move by one
  // towards r; they are read at an offset of one lane, so key[-1] and key[L] must be readable.
  static void Replace(const Code* __restrict key, int r, int j, Code v, Code* __restrict out) {
    const bool up = j <= r;
    const Code* __restrict shifted = key + (up ? -1 : 1);
    // Lanes lo to hi: the first hi + 1 lanes but not the first lo.
    const Code* __restrict upTo = kFirstLanes[static_cast<size_t>(up ? r + 1 : j)].data();
    const Code* __restrict below = kFirstLanes[static_cast<size_t>(up ? j + 1 : r)].data();
    for (int k = 0; k < L; ++k) {
      const auto moved = static_cast<Code>(upTo[k] & ~below[k]);
      out[k] = static_cast<Code>((shifted[k] & moved) | (key[k] & ~moved));
    }
    out[j] = v;
  }

  static uint64_t Hash(const Code* key) {
    // The words are mixed independently, so their multiplications overlap.
    constexpr uint64_t kOdd[] = {0x9E3779B97F4A7C15ULL, 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL,
                                 0xD6E8FEB86659FD93ULL};
    uint64_t h = 0;
#pragma GCC unroll 16
    for (size_t i = 0; i < kBytes / 8; ++i) {
      uint64_t word;
      std::memcpy(&word, reinterpret_cast<const unsigned char*>(key) + 8 * i, sizeof word);
      h ^= (word + i) * kOdd[i % 4];
    }
    return Mix(h);
  }

  static bool Equal(const Code* a, const Code* b) { return std::memcmp(a, b, kBytes) == 0; }

 private:
  // kFirstLanes[n]: all ones in the first n lanes, zeros after.
  static constexpr std::array<std::array<Code, L>, L + 1> kFirstLanes = [] {
    std::array<std::array<Code, L>, L + 1> masks{};
    for (int n = 0; n <= L; ++n) {
      for (int k = 0; k < n; ++k) masks[static_cast<size_t>(n)][static_cast<size_t>(k)] = kPad;
    }
    return masks;
  }();
};

// A growable buffer of keys (L codes each) that leaves new room uninitialised: the search fills
// every key it adds.
template <class Code, int L>
class KeyBuffer {
 public:
  size_t Size() const { return size_; }
  size_t Bytes() const { return capacity_ * L * sizeof(Code); }
  Code* At(size_t index) { return data_.get() + index * L; }
  // Room for `count` keys in all; pointers into the buffer stay valid until the next call.
  void Reserve(size_t count) {
    if (count <= capacity_) return;
    const size_t capacity = std::max(count, capacity_ * 2 + 16);
    std::unique_ptr<Code[]> grown(new Code[capacity * L]);
    if (size_ > 0) std::memcpy(grown.get(), data_.get(), size_ * L * sizeof(Code));
    data_ = std::move(grown);
    capacity_ = capacity;
  }
  void Resize(size_t count) { size_ = count; }  // within the reserved room

 private:
  std::unique_ptr<Code[]> data_;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

// The visited set: the keys in the order they were added (a search comes back most often to
// positions it met shortly before, whose keys are then still in the cache), found through an
// open-addressing table, at most half full, of entries that hold a key's index and bits of its
// hash (a tag, so that most other keys are passed without reading them). Entry: uint32_t (20
// bits of index, up to MAX_POSITIONS keys, 12 of tag) keeps the table small enough for the
// cache on large searches; uint64_t (32 and 32) serves any position limit.
template <class Code, int L, class Entry>
class KeySet {
 public:
  using K = Keys<Code, L>;
  static constexpr int kIndexBits = sizeof(Entry) == 4 ? 20 : 32;
  static constexpr size_t kMaxKeys = (size_t{1} << kIndexBits) - 1;
  static constexpr Entry kIndexMask = static_cast<Entry>((uint64_t{1} << kIndexBits) - 1);

  KeySet() { Allocate(kFirstBits); }

  // Adds the key; false when it was there already.
  bool Insert(const Code* key, uint64_t hash) {
    if ((size_ + 1) * 2 > slots_) Grow();
    const Entry tag = TagOf(hash);
    for (size_t slot = hash >> shift_;; slot = (slot + 1) & (slots_ - 1)) {
      const Entry entry = table_[slot];
      if (entry == 0) {
        table_[slot] = static_cast<Entry>(tag | (size_ + 1));
        keys_.Reserve(size_ + 1);
        std::memcpy(keys_.At(size_), key, K::kBytes);
        keys_.Resize(++size_);
        return true;
      }
      if ((entry & ~kIndexMask) == tag && K::Equal(keys_.At((entry & kIndexMask) - 1), key)) return false;
    }
  }

  // Starts loading the table slot of `hash` while the caller builds other keys.
  void Prefetch(uint64_t hash) const { __builtin_prefetch(table_.get() + (hash >> shift_)); }

  size_t Size() const { return size_; }
  size_t Bytes() const { return slots_ * sizeof(Entry) + keys_.Bytes(); }

 private:
  static constexpr int kFirstBits = 7;

  // The tag: hash bits below those that pick the slot (a table of up to 2^32 slots).
  static Entry TagOf(uint64_t hash) { return static_cast<Entry>(hash) & static_cast<Entry>(~kIndexMask); }

  void Allocate(int bits) {
    slots_ = size_t{1} << bits;
    shift_ = 64 - bits;
    table_ = std::make_unique<Entry[]>(slots_);  // zeros: every slot free
  }

  // Twice the slots; the keys are read in the order they were added, so the new table fills
  // from memory read straight through.
  void Grow() {
    Allocate(64 - shift_ + 1);
    for (size_t i = 0; i < size_; ++i) {
      const uint64_t hash = K::Hash(keys_.At(i));
      size_t slot = hash >> shift_;
      while (table_[slot] != 0) slot = (slot + 1) & (slots_ - 1);
      table_[slot] = static_cast<Entry>(TagOf(hash) | (i + 1));
    }
  }

  std::unique_ptr<Entry[]> table_;
  size_t slots_ = 0;
  int shift_ = 64;
  size_t size_ = 0;
  KeyBuffer<Code, L> keys_;
};

// A child kept when its position was expanded: the move that reaches it. Its key is the entry
// of the same index in the children's key buffer.
struct Child {
  uint8_t source;
  uint8_t dest;
  uint8_t color;
  uint8_t height;
  int8_t priority;
};

// One position on the search path: its children (a range of the children, tried from the last
// to the first) and the child it is (its move and key).
struct Frame {
  uint32_t firstChild;
  uint32_t childCount;
  uint32_t tried;
  uint32_t self;  // index of this position among the children of its parent (0: the start)
};

// The depth-first search. Pushing every new child of a position on a stack and popping the
// last one explores exactly as walking the children of each position, best first, down to
// the end before the next: that walk is done here with one working board per position on the
// path, each a copy of its parent's with the move applied; going back up drops it. A child's key enters the visited set when its parent
// is expanded, so no position is entered twice; the start's own key is not entered.
//
// Code: the width of a tube code (uint16_t for 4 bits a layer, up to 15 colours; uint32_t for
// 8 bits); L: lanes of a key, at least the number of tubes.
template <class Code, int L, class Entry>
class Search {
 public:
  static constexpr int B = static_cast<int>(sizeof(Code)) * 8 / kLayers;
  using K = Keys<Code, L>;
  using Board = WorkingBoard<B, L>;

  Search(const GameSolver::GameState& start, const Palette& palette, GameSolver::Limits limits)
      : start_(start),
        n_(static_cast<int>(start.allTubes().size())),
        palette_(palette),
        limits_(limits) {}

  GameSolver::Result Run() {
    GameSolver::Result result;
    result.outcome = Outcome();
    result.positions = static_cast<int64_t>(visited_.Size()) + 1;
    if (result.outcome == GameSolver::Outcome::SOLVED) {
      for (size_t f = 1; f < frames_.size(); ++f) {
        const Child& m = children_[frames_[f].self];
        result.moves.push_back(
            MoveDef{m.source, m.dest, palette_.original[m.color], m.height, m.priority});
      }
    }
    result.peakBytes = visited_.Bytes() + childKeys_.Bytes() + children_.capacity() * sizeof(Child) +
                       frames_.capacity() * sizeof(Frame);
    return result;
  }

 private:
  GameSolver::Outcome Outcome() {
    boards_.emplace_back(start_.allTubes(), start_.capacity(), &palette_);
    if (Current().IsComplete()) return GameSolver::Outcome::SOLVED;
    // The start is child 0 of no one: its key heads the key buffer.
    children_.push_back(Child{});
    childKeys_.Reserve(1);
    childKeys_.Resize(1);
    Code* start = childKeys_.At(0);
    for (int k = 0; k < L; ++k) start[k] = k < n_ ? static_cast<Code>(Current().Code(k)) : K::kPad;
    std::sort(start, start + L);
    frames_.push_back(Frame{0, 0, 0, 0});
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
      if (Current().IsComplete()) return GameSolver::Outcome::SOLVED;
      if (!Expand()) return GameSolver::Outcome::LIMIT_REACHED;
    }
    return GameSolver::Outcome::UNSOLVABLE;
  }

  // Generates the moves of the working position and keeps, in push order, the children whose
  // keys are new. First every child's key is built and its slot in the visited set asked for,
  // then the keys are looked up in order, so the lookups' memory reads overlap. False when the
  // position limit is reached.
  bool Expand() {
    Frame& frame = frames_.back();
    const Child arrived = children_[frame.self];
    const bool parentInSet = frames_.size() >= 3;
    const Board* parentBoard = parentInSet ? &boards_[boards_.size() - 2] : nullptr;
    // The parent's key, between two guard lanes for Replace.
    std::memcpy(parent_.data() + 1, childKeys_.At(frame.self), K::kBytes);
    const Code* parent = parent_.data() + 1;
    place_.fill(-1);

    const Board& board = Current();
    const int count = board.GenerateMoves(moves_.data());
    SortByPriority(moves_.data(), count);
    const uint32_t first = static_cast<uint32_t>(children_.size());
    frame.firstChild = first;
    childKeys_.Reserve(first + static_cast<size_t>(count));
    int candidates = 0;
    for (int m = count - 1; m >= 0; --m) {  // lowest priority first: the best is tried first
      const Move& move = moves_[static_cast<size_t>(m)];
      const uint32_t source = Poured<B>(board.Code(move.sourceIndex), board.Count(move.sourceIndex), move.height);
      const uint32_t dest = Filled<B>(board.Code(move.destIndex), board.Count(move.destIndex), move.color, move.height);
      // Pouring straight back gives the parent position, whose key is in the set unless the
      // parent is the start.
      if (parentInSet && move.sourceIndex == arrived.dest && move.destIndex == arrived.source &&
          source == parentBoard->Code(arrived.dest) && dest == parentBoard->Code(arrived.source)) {
        continue;
      }
      Code* key = childKeys_.At(first + static_cast<uint32_t>(candidates));
      ChildKey(parent, move.sourceIndex, source, move.destIndex, dest, key);
      const uint64_t hash = K::Hash(key);
      visited_.Prefetch(hash);
      candidates_[static_cast<size_t>(candidates)] = Candidate{move, hash};
      ++candidates;
    }

    uint32_t kept = first;
    for (int c = 0; c < candidates; ++c) {
      const Candidate& candidate = candidates_[static_cast<size_t>(c)];
      const Code* key = childKeys_.At(first + static_cast<uint32_t>(c));
      if (!visited_.Insert(key, candidate.hash)) continue;
      if (static_cast<int64_t>(visited_.Size()) + 1 >= limits_.maxPositions) return false;
      if (kept != first + static_cast<uint32_t>(c)) std::memcpy(childKeys_.At(kept), key, K::kBytes);
      const Move& m = candidate.move;
      children_.push_back(Child{m.sourceIndex, m.destIndex, m.color, m.height, m.priority});
      ++kept;
    }
    childKeys_.Resize(kept);
    frames_.back().childCount = kept - first;
    return true;
  }

  // The key of a child: the parent's key with the source's code `a` replaced by `x` and the
  // target's code `b` by `y`. Every rank is counted on the parent's key.
  void ChildKey(const Code* parent, int source, uint32_t x, int dest, uint32_t y, Code* out) {
    const uint32_t a = Current().Code(source);
    const uint32_t b = Current().Code(dest);
    const int rankX = K::Rank(parent, x);
    Code* between = between_.data() + 1;
    K::Replace(parent, PlaceOf(parent, source), rankX - static_cast<int>(a < x), static_cast<Code>(x), between);
    // Ranks in `between` (the parent with a replaced by x), from those in the parent.
    const int rankB = PlaceOf(parent, dest) - static_cast<int>(a < b) + static_cast<int>(x < b);
    const int rankY = K::Rank(parent, y) - static_cast<int>(a < y) + static_cast<int>(x < y);
    K::Replace(between, rankB, rankY - static_cast<int>(b < y), static_cast<Code>(y), out);
  }

  // Where a tube's code sits in the key being expanded (the first lane of equal codes), looked
  // up once per tube and expansion.
  int PlaceOf(const Code* parent, int tube) {
    int& place = place_[static_cast<size_t>(tube)];
    if (place < 0) place = K::Rank(parent, Current().Code(tube));
    return place;
  }

  // Opens the frame of the current frame's child `index`, on a copy of its board with the move
  // applied.
  void Enter(uint32_t index) {
    const Child move = children_[index];
    boards_.push_back(Current());
    Board& board = boards_.back();
    const uint32_t source = board.Code(move.source);
    const uint32_t dest = board.Code(move.dest);
    board.Set(move.source, Poured<B>(source, board.Count(move.source), move.height));
    board.Set(move.dest, Filled<B>(dest, board.Count(move.dest), move.color, move.height));
    frames_.push_back(Frame{0, 0, 0, index});
  }

  // Closes the current frame: its board and its children go.
  void Leave() {
    const Frame frame = frames_.back();
    frames_.pop_back();
    boards_.pop_back();
    if (frames_.empty()) return;
    children_.resize(frame.firstChild);
    childKeys_.Resize(frame.firstChild);
  }

  struct Candidate {
    Move move;
    uint64_t hash;
  };

  const Board& Current() const { return boards_.back(); }

  const GameSolver::GameState& start_;
  int n_;
  const Palette& palette_;
  GameSolver::Limits limits_;
  KeySet<Code, L, Entry> visited_;
  std::vector<Frame> frames_;       // the search path, start first
  std::vector<Board> boards_;       // the board of each frame
  std::vector<Child> children_;     // the children of every frame on the path, the start first
  KeyBuffer<Code, L> childKeys_;    // their keys, by the same index
  std::array<Move, kMaxMoves> moves_;
  std::array<Candidate, kMaxMoves> candidates_;
  std::array<Code, L + 2> parent_{};   // the key being expanded, with a guard lane each side
  std::array<Code, L + 2> between_{};  // a child's key half built, likewise
  std::array<int, GameSolver::MAX_TUBES> place_{};  // PlaceOf, -1 until looked up
};

template <class Code, class Entry>
GameSolver::Result SearchOfSize(const GameSolver::GameState& start, const Palette& palette,
                                GameSolver::Limits limits) {
  // Boards of up to 16 tubes, all real levels, search with the narrower keys.
  if (start.allTubes().size() <= 16) return Search<Code, 16, Entry>(start, palette, limits).Run();
  return Search<Code, GameSolver::MAX_TUBES, Entry>(start, palette, limits).Run();
}

template <class Code>
GameSolver::Result SearchOfWidth(const GameSolver::GameState& start, const Palette& palette,
                                 GameSolver::Limits limits) {
  // The search stops before its visited set holds maxPositions keys.
  if (static_cast<uint64_t>(limits.maxPositions) <= KeySet<Code, 16, uint32_t>::kMaxKeys) {
    return SearchOfSize<Code, uint32_t>(start, palette, limits);
  }
  return SearchOfSize<Code, uint64_t>(start, palette, limits);
}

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
  // Up to 15 colours, as on every level, a tube's code takes 16 bits.
  const Palette palette(gameState.allTubes());
  if (palette.count <= 15) return SearchOfWidth<uint16_t>(gameState, palette, limits);
  return SearchOfWidth<uint32_t>(gameState, palette, limits);
}

std::optional<std::vector<GameSolver::MoveDef>> GameSolver::SolveBoard(const GameState& gameState) {
  Result result = Solve(gameState);
  if (result.outcome != Outcome::SOLVED) return std::nullopt;
  return std::move(result.moves);
}

std::vector<GameSolver::MoveDef> GameSolver::GetAllPossibleMoves(const GameState& gameState) {
  if (!gameState.IsValid()) return {};
  const WorkingBoard<8, MAX_TUBES> board(gameState.allTubes(), gameState.capacity(), nullptr);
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
  return WorkingBoard<8, MAX_TUBES>(gameState.allTubes(), gameState.capacity(), nullptr).IsComplete();
}
