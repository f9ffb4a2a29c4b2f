// The OpenGL ES 2 renderer of the draw list: one shader for pictures, text runs, placeholders
// and distance-field shapes (rounded rects, circles, outlines), batched into as few draw calls
// as the atlas pages and the masks allow. Masks nest through the stencil buffer: each push
// raises the stencil inside its shape (a picture clips by its alpha), each pop lowers it.
// Needs a current GL context for its whole life; owns its GL objects and the atlas.
#pragma once

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"
#include "platform/sdl/letterbox.h"
#include "platform/sdl/quad_mesh.h"
#include "platform/sdl/texture_atlas.h"

namespace px {

class FontLibrary;
class Log;
class Resources;
class Screen;
class TextRenderer;

struct RenderStats {
  int drawCalls = 0;
  int vertices = 0;
  int maskDepthMax = 0;
};

class GlRenderer {
 public:
  static constexpr int kUnits = 4;  // texture pages one batch can sample

  GlRenderer(Log& log, FontLibrary& fonts);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False (and a logged error) when the shaders do not build.
  bool Init();
  // Clears the drawable (bars black) and draws `list` into the game area `viewport` of a
  // drawable `drawableHeight` pixels tall, `screen` mapping world to the area's pixels.
  void Render(const DrawList& list, Resources& resources, const Screen& screen, const PixelRect& viewport,
              int drawableWidth, int drawableHeight);
  const RenderStats& Stats() const { return stats_; }
  TextRenderer& text() { return *text_; }

 private:
  struct ImageEntry {
    bool ok = false;
    bool opaque = false;  // every texel fully opaque
    TextureAtlas::Slot slot;
  };
  const ImageEntry& Image(Resources& resources, int id);
  float UnitFor(int page);
  void Flush();
  void DrawQuad(const QuadCmd& q, Resources& resources);
  void DrawText(const TextCmd& t);
  void PushMask(const QuadCmd& shape, Resources& resources);
  void PopMask(Resources& resources);
  void DrawMaskShape(const QuadCmd& shape, Resources& resources);

  Log& log_;
  std::unique_ptr<TextureAtlas> atlas_;
  std::unique_ptr<TextRenderer> text_;
  struct Program {
    unsigned id = 0;
    int uViewport = -1, uMaskPass = -1;
  };
  // By texture units used (0..4) and whether shapes or placeholders are in the batch.
  std::array<Program, (kUnits + 1) * 2> programs_{};
  unsigned vbo_ = 0;
  Vec2 viewportSize_;
  bool maskPass_ = false;
  bool batchShapes_ = false;
  bool batchOpaque_ = false;
  std::vector<Vertex> vertices_;
  std::array<int, kUnits> unitPages_{};
  std::unordered_map<int, ImageEntry> images_;
  std::vector<QuadCmd> maskStack_;
  Affine worldToPixels_;
  float screenScale_ = 1.0f;
  RenderStats stats_;
};

}  // namespace px
