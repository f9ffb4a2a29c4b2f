#include "platform/web/local_storage.h"

#include <emscripten.h>

#include <cstdlib>

namespace px {

namespace {

// The item's text (malloc'd, the caller frees it), or nullptr when there is none or the
// browser refuses storage (private modes, disabled cookies).
EM_JS(char*, px_storage_read, (const char* key), {
  try {
    var text = window.localStorage.getItem(UTF8ToString(key));
    if (text === null) return 0;
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
  } catch (e) {
    console.warn('pebblix: localStorage cannot be read: ' + e);
    return 0;
  }
});

EM_JS(int, px_storage_write, (const char* key, const char* text), {
  try {
    window.localStorage.setItem(UTF8ToString(key), UTF8ToString(text));
    return 1;
  } catch (e) {
    return 0;
  }
});

// Copies the item to "<key>.unreadable.<ms since 1970>" as the browser holds it (so text that
// is not even valid UTF-16 is kept exactly); the name (malloc'd) or nullptr.
EM_JS(char*, px_storage_set_aside, (const char* key, const char* text), {
  try {
    var from = UTF8ToString(key);
    var name = from + '.unreadable.' + Date.now();
    var held = window.localStorage.getItem(from);
    window.localStorage.setItem(name, held !== null ? held : UTF8ToString(text));
    var size = lengthBytesUTF8(name) + 1;
    var out = _malloc(size);
    stringToUTF8(name, out, size);
    return out;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, px_store_lock_taken, (), {
  return Module.pebblix && Module.pebblix.storeLock === 'taken' ? 1 : 0;
});

std::string Take(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

class LocalStorage : public PrefsStorage {
 public:
  explicit LocalStorage(std::string key) : key_(std::move(key)) {}
  std::optional<std::string> Read() override {
    char* text = px_storage_read(key_.c_str());
    if (!text) return std::nullopt;
    return Take(text);
  }
  bool Write(const std::string& snapshot) override { return px_storage_write(key_.c_str(), snapshot.c_str()) != 0; }
  std::string SetAside(const std::string& text) override { return Take(px_storage_set_aside(key_.c_str(), text.c_str())); }

 private:
  std::string key_;
};

}  // namespace

std::unique_ptr<PrefsStorage> MakeLocalStorage(const std::string& key) { return std::make_unique<LocalStorage>(key); }

bool StoreHeldByAnotherTab() { return px_store_lock_taken() != 0; }

}  // namespace px
