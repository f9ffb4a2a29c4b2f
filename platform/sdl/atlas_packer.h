// Places rectangles into a fixed-size atlas page, shelf by shelf (rows of the height of their
// first rectangle). Good for pictures and text runs of similar heights; pure arithmetic.
#pragma once

#include <vector>

namespace px {

class ShelfPacker {
 public:
  // `padding` texels are kept free around every rectangle (room for edge extrusion).
  ShelfPacker(int width, int height, int padding);

  // Finds room for a w x h rectangle; false when the page is full. x, y: its top-left texel.
  bool Insert(int w, int h, int& x, int& y);
  void Reset();
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Share of the page's rows taken by shelves, 0..1.
  float Used() const;

 private:
  struct Shelf {
    int y, height, cursor;
  };
  int width_, height_, padding_;
  int nextY_ = 0;
  std::vector<Shelf> shelves_;
};

}  // namespace px
