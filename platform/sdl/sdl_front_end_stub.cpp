// Builds without the desktop front end (PEBBLIX_FRONTEND off): the game runs headless only.
#include "platform/sdl/sdl_front_end.h"

namespace px {
std::unique_ptr<FrontEnd> MakeSdlFrontEnd() { return nullptr; }
std::unique_ptr<FrontEnd> MakeSdlFrontEnd(const SdlFrontEndOptions&) { return nullptr; }
bool SdlOpenUrl(const std::string&) { return false; }
bool SdlSetClipboardText(const std::string&) { return false; }
std::function<bool(int)> MakeSdlRumble(Log&) { return {}; }
}  // namespace px
