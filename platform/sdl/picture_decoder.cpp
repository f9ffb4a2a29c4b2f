#include "platform/sdl/picture_decoder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>

namespace px {

bool PremultiplyRow(const uint8_t* src, uint8_t* dst, int count) {
  bool opaque = true;
  for (int i = 0; i < count * 4; i += 4) {
    unsigned a = src[i + 3];
    if (a == 255) {
      std::memcpy(dst + i, src + i, 4);
    } else {
      // Premultiplied, so filtering at transparent edges never darkens them.
      opaque = false;
      dst[i] = static_cast<uint8_t>((src[i] * a + 127) / 255);
      dst[i + 1] = static_cast<uint8_t>((src[i + 1] * a + 127) / 255);
      dst[i + 2] = static_cast<uint8_t>((src[i + 2] * a + 127) / 255);
      dst[i + 3] = static_cast<uint8_t>(a);
    }
  }
  return opaque;
}

DecodedPicture DecodePicture(const std::string& file) {
  DecodedPicture out;
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) {
    out.error = IMG_GetError();
    return out;
  }
#ifdef __EMSCRIPTEN__
  // The browser's surfaces are RGBA bytes already.
  SDL_Surface* rgba = loaded;
#else
  // Pictures without alpha (the backgrounds) are opaque: widened to RGBA directly.
  if (loaded->format->format == SDL_PIXELFORMAT_RGB24) {
    out.width = loaded->w;
    out.height = loaded->h;
    out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    SDL_LockSurface(loaded);
    for (int y = 0; y < out.height; ++y) {
      const uint8_t* src = static_cast<const uint8_t*>(loaded->pixels) + static_cast<size_t>(y) * static_cast<size_t>(loaded->pitch);
      uint8_t* dst = &out.rgba[static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4];
      for (int x = 0; x < out.width; ++x) {
        dst[x * 4] = src[x * 3];
        dst[x * 4 + 1] = src[x * 3 + 1];
        dst[x * 4 + 2] = src[x * 3 + 2];
        dst[x * 4 + 3] = 255;
      }
    }
    SDL_UnlockSurface(loaded);
    SDL_FreeSurface(loaded);
    out.opaque = true;
    out.ok = true;
    return out;
  }
  SDL_Surface* rgba = loaded->format->format == SDL_PIXELFORMAT_ABGR8888
                          ? loaded
                          : SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  if (!rgba) {
    out.error = SDL_GetError();
    SDL_FreeSurface(loaded);
    return out;
  }
#endif
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
  SDL_LockSurface(rgba);
  out.opaque = true;
  for (int y = 0; y < out.height; ++y) {
    const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
    uint8_t* dst = &out.rgba[static_cast<size_t>(y) * static_cast<size_t>(out.width) * 4];
    out.opaque = PremultiplyRow(src, dst, out.width) && out.opaque;
  }
  SDL_UnlockSurface(rgba);
  if (rgba != loaded) SDL_FreeSurface(rgba);
  SDL_FreeSurface(loaded);
  out.ok = true;
  return out;
}

}  // namespace px
