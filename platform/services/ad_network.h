// The advertising network (its SDK): banner, interstitial, rewarded and app-open ads. Each ad is
// an object that loads, reports when loaded or failed, shows, and reports its life on screen.
// The network may report from any thread; the ad service queues what it hears onto the frame
// thread. FakeAdNetwork is the scriptable one for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace px {

enum class AdKind { Banner, Interstitial, Rewarded, AppOpen };

struct AdEvents {
  std::function<void()> loaded;
  std::function<void(const std::string& reason)> failedToLoad;
  std::function<void()> opening;    // about to cover the app (interstitial), or tapped (banner)
  std::function<void()> presented;  // on screen (app-open)
  std::function<void(const std::string& reason)> failedToPresent;
  std::function<void()> impression;
  std::function<void(const std::string& currency, int64_t value)> paid;
  std::function<void()> earnedReward;  // rewarded: watched to the end
  std::function<void()> closed;        // dismissed
};

class Ad {
 public:
  virtual ~Ad() = default;
  virtual void Load(AdEvents events) = 0;
  // Replaces the handlers of an ad that is already loaded.
  virtual void SetEvents(AdEvents events) = 0;
  virtual bool IsLoaded() const = 0;
  virtual void Show() = 0;
  // Banner only: shown at the bottom of the screen, or hidden.
  virtual void SetVisible(bool /*visible*/) {}
};

class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void Initialize() = 0;
  virtual std::unique_ptr<Ad> Create(AdKind kind, const std::string& unitId) = 0;
};

// Ads that do what the test says: loads succeed (or fail) when CompleteLoads runs, shows end
// when FinishShow runs, and every call is counted.
class FakeAdNetwork : public AdNetwork {
 public:
  struct FakeAd : Ad {
    FakeAdNetwork* network = nullptr;
    AdKind kind = AdKind::Banner;
    std::string unit;
    AdEvents events;
    bool loading = false;
    bool loaded = false;
    bool showing = false;
    bool visible = false;
    bool alive = true;

    void Load(AdEvents e) override;
    void SetEvents(AdEvents e) override { events = std::move(e); }
    bool IsLoaded() const override { return loaded; }
    void Show() override;
    void SetVisible(bool v) override { visible = v; }
  };

  // Loads complete at once (true) or only when CompleteLoads is called (false).
  bool loadImmediately = true;
  bool loadsSucceed = true;
  int initialized = 0;
  std::vector<FakeAd*> ads;  // every ad ever created, in order (kept alive by the network)
  std::vector<AdKind> shows;

  void Initialize() override { ++initialized; }
  std::unique_ptr<Ad> Create(AdKind kind, const std::string& unitId) override;

  // Completes every pending load (with the current loadsSucceed).
  void CompleteLoads();
  // Ends the ad of this kind on screen: a rewarded ad earns its reward first when `earned`.
  void FinishShow(AdKind kind, bool earned = true);
  int Shows(AdKind kind) const;
  // The newest ad of this kind, or nullptr.
  FakeAd* Latest(AdKind kind) const;
  int Created(AdKind kind) const;

 private:
  std::vector<std::shared_ptr<FakeAd>> owned_;
};

}  // namespace px
