// The outside services the game talks to, each an interface with a desktop implementation a
// player can use and a scriptable fake for tests. The running App holds one set; until the front
// end installs the desktop ones, the fakes answer (so every test starts with fakes).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/services/ad_network.h"
#include "platform/services/outside_services.h"

namespace px {

class App;

// A pulse of the device's vibration motor.
class HapticsDevice {
 public:
  virtual ~HapticsDevice() = default;
  virtual void Pulse(int milliseconds) = 0;
};

// The platform's own actions: a short system notice, opening a link, the clipboard.
class SystemActions {
 public:
  virtual ~SystemActions() = default;
  // May be called from any thread; the notice is shown by the interface thread.
  virtual void ShowToast(const std::string& message) = 0;
  // Opens a web or store link outside the game; false when nothing could open it.
  virtual bool OpenUrl(const std::string& url) = 0;
  virtual bool SetClipboard(const std::string& text) = 0;
};

class FakeHaptics : public HapticsDevice {
 public:
  void Pulse(int milliseconds) override { pulses.push_back(milliseconds); }
  std::vector<int> pulses;
};

class FakeSystemActions : public SystemActions {
 public:
  void ShowToast(const std::string& message) override { toasts.push_back(message); }
  bool OpenUrl(const std::string& url) override {
    urls.push_back(url);
    return openSucceeds;
  }
  bool SetClipboard(const std::string& text) override {
    clipboard = text;
    return true;
  }
  std::vector<std::string> toasts;
  std::vector<std::string> urls;
  std::string clipboard;
  bool openSucceeds = true;
};

struct PlatformServices {
  std::unique_ptr<HapticsDevice> haptics = std::make_unique<FakeHaptics>();
  std::unique_ptr<SystemActions> system = std::make_unique<FakeSystemActions>();
  std::unique_ptr<AdNetwork> ads = std::make_unique<FakeAdNetwork>();
  std::unique_ptr<GameServices> games = std::make_unique<FakeGameServices>();
  std::unique_ptr<ReviewService> review = std::make_unique<FakeReviewService>();
  std::unique_ptr<Notifications> notifications = std::make_unique<FakeNotifications>();
  std::unique_ptr<Analytics> analytics = std::make_unique<FakeAnalytics>();

  // The fakes, for tests (nullptr once a real service was installed).
  FakeHaptics* fakeHaptics() const { return dynamic_cast<FakeHaptics*>(haptics.get()); }
  FakeSystemActions* fakeSystem() const { return dynamic_cast<FakeSystemActions*>(system.get()); }
  FakeAdNetwork* fakeAds() const { return dynamic_cast<FakeAdNetwork*>(ads.get()); }
  FakeGameServices* fakeGames() const { return dynamic_cast<FakeGameServices*>(games.get()); }
  FakeReviewService* fakeReview() const { return dynamic_cast<FakeReviewService*>(review.get()); }
  FakeNotifications* fakeNotifications() const { return dynamic_cast<FakeNotifications*>(notifications.get()); }
  FakeAnalytics* fakeAnalytics() const { return dynamic_cast<FakeAnalytics*>(analytics.get()); }
};

// The running App's services.
PlatformServices& Platform(App& app);
PlatformServices& Platform();

}  // namespace px
