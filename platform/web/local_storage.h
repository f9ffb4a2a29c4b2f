// The page's PrefsStorage: one localStorage item ("pebblix.prefs"); a snapshot set aside goes to
// "pebblix.prefs.unreadable.<time>". Chosen over IndexedDB because the prefs interface promises
// that a Set is durable when it returns: localStorage writes synchronously, while an IndexedDB
// transaction completes later, so a reload right after a move could lose it.
#pragma once

#include <memory>
#include <string>

#include "platform/web/web_prefs.h"

namespace px {

inline constexpr const char* PREFS_STORAGE_KEY = "pebblix.prefs";

std::unique_ptr<PrefsStorage> MakeLocalStorage(const std::string& key = PREFS_STORAGE_KEY);
// True when another tab of the game holds the store's lock (the page asks for it before the game
// starts); false when this tab holds it or the browser has no locks.
bool StoreHeldByAnotherTab();

}  // namespace px
