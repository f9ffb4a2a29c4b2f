// Pictures decoded for the texture atlas: premultiplied RGBA, top row first, and whether
// every texel is opaque. Decoding touches no GL and no shared state, so the pictures a frame
// needs for the first time decode on worker threads at once while the GL thread places them
// in the atlas one by one, in the order it meets them (the atlas stays as it would be).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace px {

struct DecodedPicture {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // premultiplied
  bool opaque = false;        // every texel fully opaque
  std::string error;          // why it could not be read (ok false)
};

// Reads a picture file (PNG, or any format SDL_image reads). Needs IMG_Init done once before
// it runs on several threads.
DecodedPicture DecodePicture(const std::string& file);

// Premultiplies one row of straight RGBA (`count` texels) into `dst`; false when a texel is
// not fully opaque. Each channel becomes (c * a + 127) / 255.
bool PremultiplyRow(const uint8_t* src, uint8_t* dst, int count);

}  // namespace px
