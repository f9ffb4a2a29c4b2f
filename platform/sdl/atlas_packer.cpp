#include "platform/sdl/atlas_packer.h"

namespace px {

ShelfPacker::ShelfPacker(int width, int height, int padding)
    : width_(width), height_(height), padding_(padding) {}

bool ShelfPacker::Insert(int w, int h, int& x, int& y) {
  int pw = w + 2 * padding_, ph = h + 2 * padding_;
  if (w <= 0 || h <= 0 || pw > width_ || ph > height_) return false;
  // The lowest shelf it fits in without wasting more than half of the shelf's height.
  Shelf* best = nullptr;
  for (auto& s : shelves_) {
    if (s.height >= ph && s.height <= ph * 2 && s.cursor + pw <= width_ && (!best || s.height < best->height))
      best = &s;
  }
  if (!best) {
    if (nextY_ + ph > height_) return false;
    shelves_.push_back({nextY_, ph, 0});
    nextY_ += ph;
    best = &shelves_.back();
  }
  x = best->cursor + padding_;
  y = best->y + padding_;
  best->cursor += pw;
  return true;
}

void ShelfPacker::Reset() {
  shelves_.clear();
  nextY_ = 0;
}

float ShelfPacker::Used() const { return height_ > 0 ? static_cast<float>(nextY_) / static_cast<float>(height_) : 1.0f; }

}  // namespace px
