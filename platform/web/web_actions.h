// The browser's system actions for the outside services: links open in a new tab, text goes to
// the clipboard through the browser's clipboard API, a pulse is the phone's vibration.
#pragma once

#include <string>

namespace px {

// True when the browser took the link (a pop-up blocker may still stop the tab).
bool WebOpenUrl(const std::string& url);
// True when the browser has a clipboard API; the write itself finishes later.
bool WebSetClipboardText(const std::string& text);
// True when the device can vibrate.
bool WebVibrate(int milliseconds);

}  // namespace px
