// InstallDesktopServices: replaces the App's outside services (Platform(app), fakes until now)
// with the desktop ones. Call it once, on the frame thread, after the App's data folder and prefs
// store are set up and before the first scene creates the app-wide services, which keep the
// services they find at creation.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/desktop_game_services.h"

namespace px {

class App;

struct DesktopServiceOptions {
  std::string dataDir;  // where the notification and analytics records go ("": the App's data folder)
  float adLoadSeconds = 1.0f;
  float adShowSeconds = 5.0f;
  bool adLoadsFail = false;
  bool signInFails = false;
  std::vector<LeaderboardInfo> leaderboards;  // listed on the leaderboard screen, in this order
  // The window's hooks (SDL_OpenURL, SDL_SetClipboardText, a controller's rumble); empty in
  // headless runs, where links and the clipboard report false and pulses are only logged.
  std::function<bool(const std::string& url)> openUrl;
  std::function<bool(const std::string& text)> setClipboard;
  std::function<bool(int ms)> rumble;
};

void InstallDesktopServices(App& app, const DesktopServiceOptions& options);

}  // namespace px
