// NotificationManager: while the app is in the background, four local notifications call the
// player back (in 2 hours, then at noon 1, 2 and 7 days later); every pause schedules the set
// afresh, every resume cancels it.
#pragma once

#include <cstdint>

#include "engine/scene/component.h"

class NotificationManager : public px::Component {
 public:
  static NotificationManager& GetInstance();
  // Seconds to add to UTC for the device's local time (set from the system; tests set it).
  static int64_t& localOffsetSeconds();

  void ScheduleAll();

 protected:
  void Awake() override;
  void OnApplicationPause(bool paused) override;
};
