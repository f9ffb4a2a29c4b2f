#include "platform/web/web_actions.h"

#include <emscripten.h>

namespace px {

namespace {

EM_JS(int, px_open_url, (const char* url), {
  var u = UTF8ToString(url);
  var lower = u.toLowerCase();
  if (lower.indexOf('https://') !== 0 && lower.indexOf('http://') !== 0) return 0;  // web links only
  window.open(u, '_blank', 'noopener,noreferrer');
  return 1;
});

EM_JS(int, px_set_clipboard, (const char* text), {
  if (!navigator.clipboard || !navigator.clipboard.writeText) return 0;
  navigator.clipboard.writeText(UTF8ToString(text)).catch(function(e) {
    console.warn('pebblix: the clipboard refused the text: ' + e);
  });
  return 1;
});

EM_JS(int, px_vibrate, (int ms), {
  return navigator.vibrate ? (navigator.vibrate(ms) ? 1 : 0) : 0;
});

}  // namespace

bool WebOpenUrl(const std::string& url) { return px_open_url(url.c_str()) != 0; }
bool WebSetClipboardText(const std::string& text) { return px_set_clipboard(text.c_str()) != 0; }
bool WebVibrate(int milliseconds) { return px_vibrate(milliseconds) != 0; }

}  // namespace px
