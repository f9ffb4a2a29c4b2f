#include "platform/sdl/gl_renderer.h"

#include <GLES2/gl2.h>
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cmath>
#include <cstddef>
#include <string>

#include "base/log.h"
#include "engine/core/screen.h"
#include "engine/res/resources.h"
#include "platform/sdl/text/text_renderer.h"

namespace px {

namespace {

const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_shape;
attribute vec4 a_params;
attribute vec4 a_color;
uniform vec2 u_viewport;
varying vec2 v_uv;
varying vec4 v_shape;
varying vec4 v_params;
varying vec4 v_color;
void main() {
  v_uv = a_uv;
  v_shape = a_shape;
  v_params = a_params;
  v_color = a_color;
  gl_Position = vec4(a_pos.x / u_viewport.x * 2.0 - 1.0, 1.0 - a_pos.y / u_viewport.y * 2.0, 0.0, 1.0);
}
)";

// Premultiplied colour throughout. mode: +1 textured, +2 shape, +4 placeholder.
// Premultiplied colour throughout. mode: +1 textured, +2 shape, +4 placeholder. Each batch
// uses the variant with just the texture units and features it needs: a software GL runs
// every branch of a shader, so a sample or a distance field that is not there costs nothing.
const char* kFragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D u_tex0;
uniform sampler2D u_tex1;
uniform sampler2D u_tex2;
uniform sampler2D u_tex3;
uniform float u_maskPass;
varying vec2 v_uv;
varying vec4 v_shape;
varying vec4 v_params;
varying vec4 v_color;

float roundBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float ellipse(vec2 p, vec2 b) {
  vec2 s = max(b, vec2(0.001));
  return (length(p / s) - 1.0) * min(s.x, s.y);
}

void main() {
  float mode = v_params.z;
  vec4 c = vec4(v_color.rgb * v_color.a, v_color.a);
#if UNITS > 0
  if (mod(mode, 2.0) > 0.5) {
    vec4 t;
#if UNITS == 1
    t = texture2D(u_tex0, v_uv);
#else
    float u = v_params.w;
    if (u < 0.5) t = texture2D(u_tex0, v_uv);
#if UNITS == 2
    else t = texture2D(u_tex1, v_uv);
#elif UNITS == 3
    else if (u < 1.5) t = texture2D(u_tex1, v_uv);
    else t = texture2D(u_tex2, v_uv);
#else
    else if (u < 1.5) t = texture2D(u_tex1, v_uv);
    else if (u < 2.5) t = texture2D(u_tex2, v_uv);
    else t = texture2D(u_tex3, v_uv);
#endif
#endif
    c *= t;
  }
#endif
#if SHAPES
  if (mode > 3.5) {
    vec2 cell = floor((v_shape.xy + v_shape.zw) / 12.0);
    float k = mod(cell.x + cell.y, 2.0);
    c = mix(vec4(1.0, 0.0, 1.0, 1.0), vec4(0.2, 0.0, 0.2, 1.0), k) * v_color.a;
  }
  if (mod(floor(mode / 2.0 + 0.01), 2.0) > 0.5) {
    vec2 b = v_shape.zw;
    float r = v_params.x;
    float d = r < 0.0 ? ellipse(v_shape.xy, b) : roundBox(v_shape.xy, b, min(r, min(b.x, b.y)));
    float cover = clamp(0.5 - d, 0.0, 1.0);
    if (v_params.y > 0.0) cover *= clamp(0.5 + d + v_params.y, 0.0, 1.0);
    c *= cover;
  }
#endif
  if (u_maskPass > 0.5 && c.a < 0.5) discard;
  gl_FragColor = c;
}
)";

unsigned Compile(GLenum type, const char* source, Log& log) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024];
    glGetShaderInfoLog(s, sizeof info, nullptr, info);
    log.Error(std::string("shader did not compile: ") + info);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

enum Attr : GLuint { kPos = 0, kUv, kShape, kParams, kColor };

}  // namespace

GlRenderer::GlRenderer(Log& log, FontLibrary& fonts)
    : log_(log), atlas_(std::make_unique<TextureAtlas>(log)),
      text_(std::make_unique<TextRenderer>(fonts, *atlas_, log)) {
  unitPages_.fill(-1);
  text_->SetBeforeReset([this] { Flush(); });
}

GlRenderer::~GlRenderer() {
  text_.reset();
  atlas_.reset();
  if (vbo_) glDeleteBuffers(1, &vbo_);
  for (auto& p : programs_)
    if (p.id) glDeleteProgram(p.id);
}

bool GlRenderer::Init() {
  unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader, log_);
  if (!vs) return false;
  bool ok = true;
  for (int units = 0; units <= kUnits && ok; ++units) {
    for (int shapes = 0; shapes <= 1 && ok; ++shapes) {
      std::string source = "#define UNITS " + std::to_string(units) + "\n#define SHAPES " + std::to_string(shapes) +
                           "\n" + kFragmentShader;
      unsigned fs = Compile(GL_FRAGMENT_SHADER, source.c_str(), log_);
      if (!fs) {
        ok = false;
        break;
      }
      Program& p = programs_[static_cast<size_t>(units * 2 + shapes)];
      p.id = glCreateProgram();
      glAttachShader(p.id, vs);
      glAttachShader(p.id, fs);
      glBindAttribLocation(p.id, kPos, "a_pos");
      glBindAttribLocation(p.id, kUv, "a_uv");
      glBindAttribLocation(p.id, kShape, "a_shape");
      glBindAttribLocation(p.id, kParams, "a_params");
      glBindAttribLocation(p.id, kColor, "a_color");
      glLinkProgram(p.id);
      glDeleteShader(fs);
      GLint linked = 0;
      glGetProgramiv(p.id, GL_LINK_STATUS, &linked);
      if (!linked) {
        char info[1024];
        glGetProgramInfoLog(p.id, sizeof info, nullptr, info);
        log_.Error(std::string("shader program did not link: ") + info);
        ok = false;
        break;
      }
      glUseProgram(p.id);
      p.uViewport = glGetUniformLocation(p.id, "u_viewport");
      p.uMaskPass = glGetUniformLocation(p.id, "u_maskPass");
      for (int i = 0; i < kUnits; ++i)
        glUniform1i(glGetUniformLocation(p.id, ("u_tex" + std::to_string(i)).c_str()), i);
    }
  }
  glDeleteShader(vs);
  if (!ok) return false;
  glGenBuffers(1, &vbo_);
  return true;
}

const GlRenderer::ImageEntry& GlRenderer::Image(Resources& resources, int id) {
  auto it = images_.find(id);
  if (it != images_.end()) return it->second;
  ImageEntry e;
  const ImageAsset* asset = resources.ImageById(id);
  if (asset && !asset->missing) {
    SDL_Surface* loaded = IMG_Load(asset->file.c_str());
    SDL_Surface* rgba = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (rgba) {
      SDL_LockSurface(rgba);
      bool opaque = true;
      std::vector<uint8_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h) * 4);
      for (int y = 0; y < rgba->h; ++y) {
        const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        uint8_t* dst = &pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4];
        for (int x = 0; x < rgba->w * 4; x += 4) {
          // Premultiplied, so filtering at transparent edges never darkens them.
          unsigned a = src[x + 3];
          opaque = opaque && a == 255;
          dst[x] = static_cast<uint8_t>((src[x] * a + 127) / 255);
          dst[x + 1] = static_cast<uint8_t>((src[x + 1] * a + 127) / 255);
          dst[x + 2] = static_cast<uint8_t>((src[x + 2] * a + 127) / 255);
          dst[x + 3] = static_cast<uint8_t>(a);
        }
      }
      SDL_UnlockSurface(rgba);
      if (auto slot = atlas_->Add(TextureAtlas::Pool::Images, pixels.data(), rgba->w, rgba->h)) {
        e.ok = true;
        e.opaque = opaque;
        e.slot = *slot;
      }
      SDL_FreeSurface(rgba);
    } else {
      log_.Error("picture not decoded: " + asset->file + " (" + IMG_GetError() + "); showing a placeholder");
    }
    if (loaded) SDL_FreeSurface(loaded);
  }
  return images_.emplace(id, e).first->second;
}

float GlRenderer::UnitFor(int page) {
  for (int i = 0; i < kUnits; ++i)
    if (unitPages_[static_cast<size_t>(i)] == page) return static_cast<float>(i);
  for (int i = 0; i < kUnits; ++i) {
    if (unitPages_[static_cast<size_t>(i)] < 0) {
      unitPages_[static_cast<size_t>(i)] = page;
      return static_cast<float>(i);
    }
  }
  Flush();
  unitPages_[0] = page;
  return 0.0f;
}

void GlRenderer::Flush() {
  if (vertices_.empty()) {
    unitPages_.fill(-1);
    batchShapes_ = false;
    return;
  }
  int units = 0;
  while (units < kUnits && unitPages_[static_cast<size_t>(units)] >= 0) ++units;
  const Program& p = programs_[static_cast<size_t>(units * 2 + (batchShapes_ ? 1 : 0))];
  glUseProgram(p.id);
  glUniform2f(p.uViewport, viewportSize_.x, viewportSize_.y);
  glUniform1f(p.uMaskPass, maskPass_ ? 1.0f : 0.0f);
  if (batchOpaque_) glDisable(GL_BLEND);
  else glEnable(GL_BLEND);
  for (int i = 0; i < kUnits; ++i) {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + i));
    int page = unitPages_[static_cast<size_t>(i)];
    glBindTexture(GL_TEXTURE_2D, page >= 0 ? atlas_->Texture(page) : 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STREAM_DRAW);
  const GLsizei stride = sizeof(Vertex);
  auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };  // NOLINT
  glVertexAttribPointer(kPos, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, x)));
  glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, u)));
  glVertexAttribPointer(kShape, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, lx)));
  glVertexAttribPointer(kParams, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, radius)));
  glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(Vertex, r)));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  ++stats_.drawCalls;
  stats_.vertices += static_cast<int>(vertices_.size());
  vertices_.clear();
  unitPages_.fill(-1);
  batchShapes_ = false;
}

void GlRenderer::DrawQuad(const QuadCmd& q, Resources& resources) {
  const UvRect* uv = nullptr;
  float unit = 0;
  QuadCmd cmd = q;
  const ImageEntry* image = nullptr;
  if (q.texture >= 0 && !q.placeholder) {
    image = &Image(resources, q.texture);
    if (!image->ok) cmd.placeholder = true;
  }
  // A fully opaque picture (a background) is drawn without blending, in a batch of its own
  // kind: blending a whole screen is a large share of a software GL's frame.
  bool opaque = image && image->ok && image->opaque && q.color.a >= 1.0f && q.shape == ShapeKind::Rect &&
                q.outlineWidth == 0.0f && !maskPass_;
  if (opaque != batchOpaque_ && !vertices_.empty()) Flush();
  batchOpaque_ = opaque;
  if (image && image->ok) {
    uv = &image->slot.uv;
    unit = UnitFor(image->slot.page);
  }
  if (cmd.placeholder || cmd.shape != ShapeKind::Rect || cmd.outlineWidth != 0.0f) batchShapes_ = true;
  AppendQuad(cmd, worldToPixels_ * q.xform, uv, unit, vertices_);
}

void GlRenderer::DrawText(const TextCmd& t) {
  if (batchOpaque_ && !vertices_.empty()) Flush();
  batchOpaque_ = false;
  Affine toPixels = worldToPixels_ * t.xform;
  Vec2 axes = AxisScale(toPixels);
  float pixelScale = std::sqrt(axes.x * axes.y);
  // Quantised so a label that scales in an animation reuses a few sizes, not one per frame.
  pixelScale = std::round(pixelScale * 64.0f) / 64.0f;
  const TextLayout& layout = text_->Layout(t, pixelScale);
  for (const TextPiece& p : layout.pieces) {
    QuadCmd q;
    q.rect = p.rect;
    Color c = p.outline ? t.outlineColor : (p.color ? p.color->WithAlpha(p.color->a * t.color.a) : t.color);
    q.color = c;
    q.texture = 0;
    float unit = UnitFor(p.page);
    AppendQuad(q, toPixels, &p.uv, unit, vertices_);
  }
}

void GlRenderer::DrawMaskShape(const QuadCmd& shape, Resources& resources) {
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  maskPass_ = true;
  QuadCmd s = shape;
  s.color = Color::White();
  s.outlineWidth = std::max(s.outlineWidth, 0.0f);
  DrawQuad(s, resources);
  Flush();
  maskPass_ = false;
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlRenderer::PushMask(const QuadCmd& shape, Resources& resources) {
  Flush();
  int depth = static_cast<int>(maskStack_.size());
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(GL_EQUAL, depth, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  DrawMaskShape(shape, resources);
  maskStack_.push_back(shape);
  glStencilFunc(GL_EQUAL, depth + 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  stats_.maskDepthMax = std::max(stats_.maskDepthMax, depth + 1);
}

void GlRenderer::PopMask(Resources& resources) {
  if (maskStack_.empty()) return;  // an unmatched pop changes nothing
  Flush();
  int depth = static_cast<int>(maskStack_.size());
  glStencilFunc(GL_EQUAL, depth, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
  DrawMaskShape(maskStack_.back(), resources);
  maskStack_.pop_back();
  glStencilFunc(GL_EQUAL, depth - 1, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
  if (maskStack_.empty()) glDisable(GL_STENCIL_TEST);
}

void GlRenderer::Render(const DrawList& list, Resources& resources, const Screen& screen, const PixelRect& vp,
                        int drawableWidth, int drawableHeight) {
  stats_ = {};
  glViewport(0, 0, drawableWidth, drawableHeight);
  glDisable(GL_SCISSOR_TEST);
  glClearColor(0, 0, 0, 1);
  glClearStencil(0);
  glStencilMask(0xFF);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // GL's viewport origin is the bottom-left corner.
  glViewport(vp.x, drawableHeight - vp.y - vp.h, vp.w, vp.h);
  viewportSize_ = {static_cast<float>(vp.w), static_cast<float>(vp.h)};
  maskPass_ = false;
  batchOpaque_ = false;
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_STENCIL_TEST);
  for (GLuint a : {kPos, kUv, kShape, kParams, kColor}) glEnableVertexAttribArray(a);
  screenScale_ = screen.Scale();
  worldToPixels_ = WorldToPixels(screenScale_, screen.Width(), screen.Height());
  maskStack_.clear();
  for (const DrawCmd& cmd : list.Commands()) {
    if (const auto* q = std::get_if<QuadCmd>(&cmd)) DrawQuad(*q, resources);
    else if (const auto* t = std::get_if<TextCmd>(&cmd)) DrawText(*t);
    else if (const auto* m = std::get_if<MaskCmd>(&cmd)) m->push ? PushMask(m->shape, resources) : PopMask(resources);
  }
  Flush();
  maskStack_.clear();
  glDisable(GL_STENCIL_TEST);
}

}  // namespace px
