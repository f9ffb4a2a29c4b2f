// The frame loop of the running game: pump input, let the bot act, step the App one frame,
// present, and stop on quit, on the end of an autoplay run or once the screenshot is taken.
#pragma once

#include "engine/runtime/command_line.h"

namespace px {

class App;
class FrontEnd;

// Returns the process exit code.
int RunFrameLoop(App& app, FrontEnd& frontEnd, const CommandLine& options);

}  // namespace px
