// GL texture pages that hold the pictures and the rendered text runs, so a frame draws from a
// handful of textures (few draw calls). Small pictures share 2048-texel pages, with their edge
// texels repeated into a margin so filtering never bleeds in a neighbour; a big picture (a
// background) gets a page of its own. Text pages are emptied and refilled when they run full.
// Needs a current GL context; owns its textures.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sdl/atlas_packer.h"
#include "platform/sdl/quad_mesh.h"

namespace px {

class Log;

class TextureAtlas {
 public:
  enum class Pool { Images, Text };
  struct Slot {
    int page = -1;
    UvRect uv;
  };

  static constexpr int kPageSize = 2048;
  static constexpr int kPadding = 2;
  static constexpr int kSoloSide = 1024;  // pictures larger than this on a side get a page of their own
  static constexpr int kTextPages = 2;

  explicit TextureAtlas(Log& log);
  ~TextureAtlas();
  TextureAtlas(const TextureAtlas&) = delete;
  TextureAtlas& operator=(const TextureAtlas&) = delete;

  // Adds a picture (premultiplied RGBA, top row first). nullopt when it does not fit: too big
  // for the GL, or (text) the text pages are full until ResetPool.
  std::optional<Slot> Add(Pool pool, const uint8_t* rgba, int width, int height);
  // Empties the pages of a pool; their slots become invalid.
  void ResetPool(Pool pool);
  unsigned Texture(int page) const { return pages_[static_cast<size_t>(page)].texture; }
  int PageCount() const { return static_cast<int>(pages_.size()); }

 private:
  struct Page {
    unsigned texture;
    Pool pool;
    ShelfPacker packer;
    bool solo;
  };
  int NewPage(Pool pool, int width, int height, bool solo);

  Log& log_;
  int maxSize_ = 2048;
  std::vector<Page> pages_;
  std::vector<uint8_t> scratch_;
};

}  // namespace px
