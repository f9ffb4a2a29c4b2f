// SDL2_image's loader for the web build: pictures the page preloaded, decoded by the browser.
#pragma once

#include <SDL2/SDL.h>

// The picture at `path` as RGBA (not premultiplied); nullptr when it was not preloaded or the
// browser could not decode it.
SDL_Surface* IMG_Load(const char* path);
const char* IMG_GetError(void);
