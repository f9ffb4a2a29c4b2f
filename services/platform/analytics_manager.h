// AnalyticsManager: level events for the analytics SDK (start, done, failed; the level code is the
// game's code or the Water Sort level), and the app's pause, resume and end. The SDK is started
// with the app key from the settings, which is never logged.
#pragma once

#include "engine/scene/component.h"

class AnalyticsManager : public px::Component {
 public:
  static AnalyticsManager& GetInstance();
  // Level codes of the score games.
  static constexpr int SHOOT_2048 = 1;
  static constexpr int DROP_2048 = 2;
  static constexpr int BLOCK_1010 = 3;
  static constexpr int MERGED = 4;

  void LevelStart(int level);
  void LevelDone(int level);
  void LevelFailed(int level);

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  bool started_ = false;
};
