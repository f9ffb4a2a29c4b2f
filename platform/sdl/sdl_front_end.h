// The desktop front end: an SDL2 window with the portrait game letterboxed in it, drawn with
// OpenGL ES 2, text shaped by SDL2_ttf, sound through SDL2_mixer, the mouse as the finger.
#pragma once

#include <memory>

#include "engine/runtime/front_end.h"

namespace px {

// nullptr when this build has no desktop front end.
std::unique_ptr<FrontEnd> MakeSdlFrontEnd();

}  // namespace px
