#include "platform/desktop/install_desktop_services.h"

#include <memory>

#include "engine/scene/app.h"
#include "platform/desktop/desktop_ad_network.h"
#include "platform/desktop/desktop_analytics.h"
#include "platform/desktop/desktop_haptics.h"
#include "platform/desktop/desktop_notifications.h"
#include "platform/desktop/desktop_review.h"
#include "platform/desktop/desktop_system_actions.h"
#include "platform/services/platform_services.h"

namespace px {

void InstallDesktopServices(App& app, const DesktopServiceOptions& options) {
  const std::string& dataDir = options.dataDir.empty() ? app.dataDir() : options.dataDir;
  PlatformServices& services = Platform(app);
  services.ads = std::make_unique<DesktopAdNetwork>(
      app, DesktopAdOptions{options.adLoadSeconds, options.adShowSeconds, options.adLoadsFail});
  services.games = std::make_unique<DesktopGameServices>(app, options.leaderboards, options.signInFails);
  services.review = std::make_unique<DesktopReview>(app);
  services.notifications = std::make_unique<DesktopNotifications>(app.log(), dataDir);
  services.analytics = std::make_unique<DesktopAnalytics>(app.log(), app.wallClock(), dataDir);
  services.system = std::make_unique<DesktopSystemActions>(app, options.openUrl, options.setClipboard);
  services.haptics = std::make_unique<DesktopHaptics>(app.log(), options.rumble);
}

}  // namespace px
