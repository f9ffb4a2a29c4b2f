#include "platform/desktop/desktop_ad_network.h"

#include <cstdio>

#include "engine/flow/co.h"
#include "engine/scene/app.h"
#include "platform/desktop/ad_screens.h"
#include "platform/desktop/ad_state.h"

namespace px {

namespace {

// Ends a load after its delay, unless the ad was dropped or loaded again meanwhile. The
// sequence belongs to the App, so it outlives scene changes.
Co FinishLoadAfter(std::weak_ptr<AdState> weak, uint64_t generation, float seconds) {
  co_await WaitUnscaled(seconds);
  std::shared_ptr<AdState> ad = weak.lock();
  if (!ad || ad->loadGeneration != generation || !ad->loading) co_return;
  ad->loading = false;
  if (ad->loadFails) {
    Fire(ad->events.failedToLoad, std::string("no fill (the simulated network is set to fail loads)"));
    co_return;
  }
  ad->loaded = true;
  if (ad->kind == AdKind::Banner) UpdateBanner(*ad);
  Fire(ad->events.loaded);
}

class DesktopAd : public Ad {
 public:
  explicit DesktopAd(std::shared_ptr<AdState> state) : state_(std::move(state)) {}

  ~DesktopAd() override {
    ++state_->loadGeneration;
    state_->showing = false;
    Node* view = state_->view.Get();
    if (view && !view->IsDestroying()) view->app().Destroy(*view);
  }

  void Load(AdEvents events) override {
    AdState& s = *state_;
    s.events = std::move(events);
    s.loading = true;
    s.loaded = false;
    s.loadFails = s.network->options.loadsFail;
    s.network->app.scheduler().Start(FinishLoadAfter(state_, ++s.loadGeneration, s.network->options.loadSeconds),
                                     nullptr);
  }

  void SetEvents(AdEvents events) override { state_->events = std::move(events); }
  bool IsLoaded() const override { return state_->loaded; }

  void Show() override {
    if (state_->kind == AdKind::Banner) {
      SetVisible(true);
      return;
    }
    std::shared_ptr<AdState> ad = state_;  // a handler may drop this Ad
    DesktopAdNetwork::Shared& network = *ad->network;
    if (!ad->loaded) {
      Fire(ad->events.failedToPresent, std::string("the ad is not loaded"));
      return;
    }
    if (Node* other = network.overlay.Get(); other && !other->IsDestroying()) {
      Fire(ad->events.failedToPresent, std::string("another ad is on screen"));
      return;
    }
    // An ad is shown once; the game loads a new one for the next time.
    ad->loaded = false;
    ad->showing = true;
    Node& root = BuildAdOverlay(ad);
    ad->view = &root;
    network.overlay = &root;
    network.app.log().Info("ad shown: " + ad->unit);
    Fire(ad->events.opening);
    Fire(ad->events.presented);
    Fire(ad->events.impression);
  }

  void SetVisible(bool visible) override {
    state_->visible = visible;
    UpdateBanner(*state_);
  }

 private:
  std::shared_ptr<AdState> state_;
};

}  // namespace

DesktopAdNetwork::DesktopAdNetwork(App& app, DesktopAdOptions options)
    : shared_(std::make_shared<Shared>(app, options)) {}

DesktopAdNetwork::~DesktopAdNetwork() = default;

void DesktopAdNetwork::Initialize() {
  char line[160];
  std::snprintf(line, sizeof line, "ad network: simulated (loads take %.1f s%s, ads run %.1f s)",
                static_cast<double>(shared_->options.loadSeconds), shared_->options.loadsFail ? " and fail" : "",
                static_cast<double>(shared_->options.showSeconds));
  shared_->app.log().Info(line);
}

std::unique_ptr<Ad> DesktopAdNetwork::Create(AdKind kind, const std::string& unitId) {
  auto state = std::make_shared<AdState>();
  state->network = shared_;
  state->kind = kind;
  state->unit = unitId;
  if (kind == AdKind::Banner) state->view = &BuildBanner(state);
  return std::make_unique<DesktopAd>(std::move(state));
}

void DesktopAdNetwork::SetLoadsFail(bool fail) { shared_->options.loadsFail = fail; }

bool DesktopAdNetwork::IsShowing() const {
  Node* overlay = shared_->overlay.Get();
  return overlay && !overlay->IsDestroying();
}

}  // namespace px
