// Haptic pulses. Haptics is the facility that gives the short pulse of an upgraded block or die;
// CommonUtils' pulses have fixed lengths by use. Every pulse is skipped while vibrate is off.
#pragma once

#include <string>

struct Haptics {
  static constexpr int UPGRADE_PULSE_MS = 10;
  static void Init();
  // The 10 ms pulse of an upgraded block or die.
  static void UpgradePulse();
};

struct CommonUtils {
  static constexpr int SHORT_MS = 5;
  static constexpr int DEFAULT_MS = 10;
  static constexpr int MEDIUM_MS = 25;
  static constexpr int LONG_MS = 50;

  static void VibrateShort() { Vibrate(SHORT_MS); }
  static void Vibrate() { Vibrate(DEFAULT_MS); }
  static void VibrateMedium() { Vibrate(MEDIUM_MS); }
  static void VibrateLong() { Vibrate(LONG_MS); }
  static void Vibrate(long long milliseconds);

  // The system toast ("Press again to exit game.").
  static void ShowSysMessage(const std::string& message);
  // Opens the app's store page, then marks the player as having rated.
  static void GoToStore();
  // Shares the game (text on the clipboard, with a notice).
  static void ShareGame();
};
