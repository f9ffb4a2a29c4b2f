// The settings a user can edit, from resources/settings.json: the ad unit identifiers (with the
// ad network's published test identifiers), the leaderboard identifiers, the analytics app key
// and channel, the store package identifier and the share link. A missing or malformed file (or
// entry, or a number out of its range) gives one clear message naming the entry and the
// built-in default for it.
// The analytics app key is a secret: it is never written to any log or file.
#pragma once

#include <map>
#include <string>

namespace px {
class App;
}

struct GameSettings {
  struct AdUnits {
    std::string banner, interstitial, rewarded, appOpen;
  };
  AdUnits adUnits;      // production
  AdUnits testAdUnits;  // the network's published test units
  bool testAds = false;
  // Seconds a simulated ad takes to load, and whether loads fail (desktop ad network).
  float adLoadSeconds = 1.0f;
  bool adLoadsFail = false;
  float adShowSeconds = 5.0f;
  // Leaderboard identifiers by game name ("Drop_2048", "Merged", "WaterSort").
  std::map<std::string, std::string, std::less<>> leaderboards;
  std::string analyticsAppKey;
  std::string analyticsChannel = "300USD_PD";
  std::string packageName = "com.pebblix.puzzles";
  std::string shareLink = "https://pebblix.example/get";

  // The running App's settings, read once.
  static const GameSettings& Get();
  // Parses a settings text over the defaults; `error` gets what was wrong ("" when all was well).
  static GameSettings Parse(const std::string& text, std::string& error);
  std::string StoreUrl() const;
};
