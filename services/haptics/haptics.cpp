#include "services/haptics/haptics.h"

#include "app/core/user_data.h"
#include "engine/scene/app.h"
#include "platform/services/platform_services.h"

void Haptics::Init() {}

void Haptics::UpgradePulse() { CommonUtils::Vibrate(UPGRADE_PULSE_MS); }

void CommonUtils::Vibrate(long long milliseconds) {
  if (!UserData::IsVibrateEnable()) return;
  px::Platform().haptics->Pulse(static_cast<int>(milliseconds));
}

void CommonUtils::ShowSysMessage(const std::string& message) { px::Platform().system->ShowToast(message); }
