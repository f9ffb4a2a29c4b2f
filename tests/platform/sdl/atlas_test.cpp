// The texture atlas under a real GL context: a shared page starts a few rows tall and grows as
// its shelves fill, keeping every picture's texels where its texture coordinates say.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <vector>

#include "base/log.h"
#include "platform/sdl/texture_atlas.h"
#include "tests/platform/sdl/offscreen.h"

namespace px {
namespace {

std::vector<uint8_t> Pattern(int w, int h, int seed) {
  std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
      p[0] = static_cast<uint8_t>(x * 7 + seed);
      p[1] = static_cast<uint8_t>(y * 13 + seed);
      p[2] = static_cast<uint8_t>(seed * 31);
      p[3] = 255;
    }
  return px;
}

// Texels of the page's texture in a rect of its current rows.
std::vector<uint8_t> ReadTexels(unsigned texture, int x, int y, int w, int h) {
  GLuint fb = 0;
  glGenFramebuffers(1, &fb);
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &fb);
  return out;
}

TEST(TextureAtlasPages, ASharedPageGrowsAsItFillsAndKeepsItsPictures) {
  testing::GalleryRun run(0);
  ASSERT_TRUE(run.ok);
  Log log;
  TextureAtlas atlas(log);
  std::vector<uint8_t> first = Pattern(100, 60, 1);
  auto a = atlas.Add(TextureAtlas::Pool::Images, first.data(), 100, 60);
  ASSERT_TRUE(a);
  EXPECT_EQ(atlas.AllocatedRows(a->page), TextureAtlas::kFirstRows);
  EXPECT_FLOAT_EQ(atlas.VScale(a->page), static_cast<float>(TextureAtlas::kPageSize) / TextureAtlas::kFirstRows);
  // Tall pictures, one shelf each, until the page has had to double at least twice.
  std::vector<TextureAtlas::Slot> more;
  for (int i = 0; i < 6; ++i) {
    std::vector<uint8_t> p = Pattern(1000, 150, 10 + i);
    auto s = atlas.Add(TextureAtlas::Pool::Images, p.data(), 1000, 150);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->page, a->page);
    more.push_back(*s);
  }
  int rows = atlas.AllocatedRows(a->page);
  EXPECT_GE(rows, 4 * TextureAtlas::kFirstRows);
  EXPECT_FLOAT_EQ(atlas.VScale(a->page), static_cast<float>(TextureAtlas::kPageSize) / static_cast<float>(rows));
  // The first picture's texels survived both copies, where its coordinates (scaled) point.
  int x = static_cast<int>(a->uv.u0 * TextureAtlas::kPageSize + 0.5f);
  int y = static_cast<int>(a->uv.v0 * TextureAtlas::kPageSize + 0.5f);
  EXPECT_EQ(ReadTexels(atlas.Texture(a->page), x, y, 100, 60), first);
  // And the last one landed in the grown rows.
  const TextureAtlas::Slot& last = more.back();
  int ly = static_cast<int>(last.uv.v0 * TextureAtlas::kPageSize + 0.5f);
  EXPECT_LE(ly + 150, rows);
  EXPECT_EQ(ReadTexels(atlas.Texture(last.page), static_cast<int>(last.uv.u0 * TextureAtlas::kPageSize + 0.5f), ly,
                       1000, 150),
            Pattern(1000, 150, 15));
  // A big picture gets a page of its own at its own size.
  std::vector<uint8_t> big = Pattern(1100, 300, 3);
  auto b = atlas.Add(TextureAtlas::Pool::Images, big.data(), 1100, 300);
  ASSERT_TRUE(b);
  EXPECT_NE(b->page, a->page);
  EXPECT_FLOAT_EQ(atlas.VScale(b->page), 1.0f);
}

}  // namespace
}  // namespace px
