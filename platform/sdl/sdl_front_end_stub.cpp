#include "platform/sdl/sdl_front_end.h"

namespace px {
std::unique_ptr<FrontEnd> MakeSdlFrontEnd() { return nullptr; }
}  // namespace px
