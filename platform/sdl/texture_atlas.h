// GL texture pages that hold the pictures and the rendered text runs, so a frame draws from a
// handful of textures (few draw calls). Small pictures share 2048-texel pages, with their edge
// texels repeated into a margin so filtering never bleeds in a neighbour; a big picture (a
// background) gets a page of its own. Text pages are emptied and refilled when they run full.
// A shared page's texture starts a few rows tall and doubles as its shelves fill, so no page
// costs 16 MB before it holds that much. Texture coordinates stay those of the whole 2048-row
// page; the shader scales v by VScale (a power of two, so the texels reached are exactly the
// same). Needs a current GL context; owns its textures.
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
  static constexpr int kFirstRows = 256;  // rows a shared page's texture starts with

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
  // What v of a slot on this page is multiplied by to sample the texture as it is now.
  float VScale(int page) const;
  // Rows of the page's texture made so far.
  int AllocatedRows(int page) const { return pages_[static_cast<size_t>(page)].rows; }
  int PageCount() const { return static_cast<int>(pages_.size()); }

 private:
  struct Page {
    unsigned texture;
    Pool pool;
    ShelfPacker packer;
    bool solo;
    int rows;  // of the texture; the packer's height for a solo page
  };
  int NewPage(Pool pool, int width, int height, bool solo);
  // Makes the page's texture at least `rows` tall (a power of two), keeping its texels.
  void Grow(Page& page, int rows);

  Log& log_;
  int maxSize_ = 2048;
  std::vector<Page> pages_;
  std::vector<uint8_t> scratch_;
};

}  // namespace px
