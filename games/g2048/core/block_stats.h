// Merge statistics: how many blocks of each power were made by combining, kept in the order in
// which each power was first counted (the saved text lists the pairs in that order).
#pragma once

#include <utility>
#include <vector>

namespace px::g2048 {

class BlockStats {
 public:
  using Entry = std::pair<int, int>;  // power, count

  // Adds `count` to the entry of `power`, creating it at the end when it is new.
  void Add(int power, int count);
  // The count of `power`, 0 when it was never counted.
  int Get(int power) const;
  bool Contains(int power) const;
  bool Empty() const { return entries_.empty(); }
  int Size() const { return static_cast<int>(entries_.size()); }
  // The highest counted power, 0 when empty.
  int MaxPower() const;
  const std::vector<Entry>& Entries() const { return entries_; }
  void Clear() { entries_.clear(); }

  friend bool operator==(const BlockStats&, const BlockStats&) = default;

 private:
  std::vector<Entry> entries_;
};

}  // namespace px::g2048
