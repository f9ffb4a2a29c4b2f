// Coords: a board cell, row 0 at the bottom. An immutable value.
#pragma once

#include <cstdint>
#include <string>

class Coords {
 public:
  Coords(int32_t row, int32_t col) : row_(row), col_(col) {}

  int32_t row() const { return row_; }
  int32_t col() const { return col_; }
  bool Equals(const Coords& other) const { return row_ == other.row_ && col_ == other.col_; }
  bool operator==(const Coords& other) const { return Equals(other); }
  bool IsZero() const { return row_ == 0 && col_ == 0; }
  // "row,col"
  std::string ToString() const { return std::to_string(row_) + "," + std::to_string(col_); }

 private:
  int32_t row_;
  int32_t col_;
};
