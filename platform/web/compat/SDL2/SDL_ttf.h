// The SDL2_ttf calls of the text layout, answered by the browser's own text drawing (a 2D
// canvas): a "font file" names a CSS font (family and weight from the file name), shaping and
// right-to-left order come from the browser, and a rendered run is white on transparent.
#pragma once

#include <SDL2/SDL.h>

typedef struct _TTF_Font TTF_Font;

#define TTF_DIRECTION_LTR 4
#define TTF_DIRECTION_RTL 5
#define TTF_HINTING_NONE 3
typedef int TTF_Direction;

int TTF_Init(void);
void TTF_Quit(void);
const char* TTF_GetError(void);
TTF_Font* TTF_OpenFontIndex(const char* file, int ptsize, long index);
void TTF_CloseFont(TTF_Font* font);
void TTF_SetFontOutline(TTF_Font* font, int outline);
void TTF_SetFontHinting(TTF_Font* font, int hinting);
int TTF_SetFontScriptName(TTF_Font* font, const char* script);
int TTF_SetFontDirection(TTF_Font* font, TTF_Direction direction);
int TTF_FontAscent(const TTF_Font* font);
int TTF_FontLineSkip(const TTF_Font* font);
int TTF_GlyphIsProvided32(TTF_Font* font, uint32_t ch);
int TTF_GlyphMetrics32(TTF_Font* font, uint32_t ch, int* minx, int* maxx, int* miny, int* maxy, int* advance);
int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h);
SDL_Surface* TTF_RenderUTF8_Blended(TTF_Font* font, const char* text, SDL_Color fg);
