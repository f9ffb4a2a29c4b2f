/*
 * Plays an ad's whole life in memory. Create returns a Handle forwarding to a FakeAd that the
 * network co-owns; Load marks it pending, CompleteLoads settles it, Show starts it and FinishShow
 * ends it. Handlers run on the caller's thread, before the triggering call returns.
 */
#include "platform/services/ad_network.h"

#include <algorithm>

namespace px {

namespace {
// The network keeps every ad it made, so a test can still end an ad the service has dropped.
class Handle : public Ad {
 public:
  explicit Handle(std::shared_ptr<FakeAdNetwork::FakeAd> ad) : ad_(std::move(ad)) {}
  ~Handle() override { ad_->alive = false; }
  void Load(AdEvents e) override { ad_->Load(std::move(e)); }
  void SetEvents(AdEvents e) override { ad_->SetEvents(std::move(e)); }
  bool IsLoaded() const override { return ad_->IsLoaded(); }
  void Show() override { ad_->Show(); }
  void SetVisible(bool v) override { ad_->SetVisible(v); }

 private:
  std::shared_ptr<FakeAdNetwork::FakeAd> ad_;
};
}  // namespace

// With loadImmediately the handlers run inside this call, so they are stored first. CompleteLoads
// then settles other pending ads too.
void FakeAdNetwork::FakeAd::Load(AdEvents e) {
  events = std::move(e);
  loading = true;
  if (network->loadImmediately) network->CompleteLoads();
}

// Logged even when the ad isn't loaded, so Shows counts attempts. A banner needs no load and fires
// no events here.
void FakeAdNetwork::FakeAd::Show() {
  network->shows.push_back(kind);
  if (kind == AdKind::Banner) {
    visible = true;
    return;
  }
  if (!loaded) return;
  showing = true;
  if (events.opening) events.opening();
  if (events.presented) events.presented();
  if (events.impression) events.impression();
}

std::unique_ptr<Ad> FakeAdNetwork::Create(AdKind kind, const std::string& unitId) {
  auto ad = std::make_shared<FakeAd>();
  ad->network = this;
  ad->kind = kind;
  ad->unit = unitId;
  owned_.push_back(ad);
  ads.push_back(ad.get());
  return std::make_unique<Handle>(ad);
}

void FakeAdNetwork::CompleteLoads() {
  // A handler may call Create and grow owned_, so the loop indexes, rereads the size and holds its
  // own shared_ptr.
  for (size_t i = 0; i < owned_.size(); ++i) {
    auto ad = owned_[i];
    if (!ad->loading || !ad->alive) continue;
    // Cleared before the handlers run, so a nested CompleteLoads can't settle this load twice.
    ad->loading = false;
    if (loadsSucceed) {
      ad->loaded = true;
      if (ad->events.loaded) ad->events.loaded();
    } else if (ad->events.failedToLoad) {
      ad->events.failedToLoad("no fill");
    }
  }
}

void FakeAdNetwork::FinishShow(AdKind kind, bool earned) {
  // Ends one ad per call, the newest showing. The iterator isn't used after the handlers, so they
  // may create ads.
  for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) {
    auto ad = *it;
    if (ad->kind != kind || !ad->showing) continue;
    ad->showing = false;
    ad->loaded = false;
    if (kind == AdKind::Rewarded && earned && ad->events.earnedReward) ad->events.earnedReward();
    if (ad->events.closed) ad->events.closed();
    return;
  }
}

int FakeAdNetwork::Shows(AdKind kind) const {
  return static_cast<int>(std::count(shows.begin(), shows.end(), kind));
}

FakeAdNetwork::FakeAd* FakeAdNetwork::Latest(AdKind kind) const {
  for (auto it = ads.rbegin(); it != ads.rend(); ++it)
    if ((*it)->kind == kind) return *it;
  return nullptr;
}

int FakeAdNetwork::Created(AdKind kind) const {
  return static_cast<int>(std::count_if(ads.begin(), ads.end(), [kind](FakeAd* a) { return a->kind == kind; }));
}

}  // namespace px
