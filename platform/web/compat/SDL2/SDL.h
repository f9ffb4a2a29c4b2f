// The part of SDL2 that the GLES2 renderer and its text layout (platform/sdl) use, for the web
// build: surfaces of RGBA bytes. The browser decodes the pictures and draws the text
// (platform/web/browser_sdl.cpp), so the desktop's renderer runs in the page unchanged.
#pragma once

#include <cstdint>

typedef uint32_t Uint32;

// Bytes R, G, B, A in memory: SDL's ABGR8888 on a little-endian machine, which wasm is.
#define SDL_PIXELFORMAT_ABGR8888 0x16762004u

typedef struct SDL_Color {
  uint8_t r, g, b, a;
} SDL_Color;

typedef struct SDL_Surface {
  Uint32 format;
  int w, h;
  int pitch;
  void* pixels;
} SDL_Surface;

// A copy of `surface` (every surface here is already RGBA bytes); nullptr for nullptr.
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* surface, Uint32 format, Uint32 flags);
int SDL_LockSurface(SDL_Surface* surface);
void SDL_UnlockSurface(SDL_Surface* surface);
void SDL_FreeSurface(SDL_Surface* surface);
