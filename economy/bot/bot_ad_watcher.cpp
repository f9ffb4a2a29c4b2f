#include "economy/bot/bot_ad_watcher.h"

#include "engine/scene/app.h"
#include "platform/services/platform_services.h"

bool BotAdWatcher::Tick(px::App& app, BotFinger& finger) {
  // The desktop's own screens over the game: an ad is closed once it has run a little, the
  // review dialog is put off ("Not now"), as a player in a hurry would.
  struct Overlay {
    const char* root;
    const char* button;
  };
  for (Overlay o : {Overlay{"AdOverlay", "CloseButton"}, Overlay{"ReviewDialog", "NotNowButton"}}) {
    px::Node* overlay = app.FindRoot(o.root);
    if (!overlay || !overlay->ActiveInHierarchy()) continue;
    if (++frames_ < AD_WATCH_FRAMES) return true;
    frames_ = 0;
    finger.TapNode(app, overlay->FindDeep(o.button));
    return true;
  }
  px::FakeAdNetwork* fake = px::Platform(app).fakeAds();
  if (!fake) return false;
  for (auto kind : {px::AdKind::Interstitial, px::AdKind::Rewarded, px::AdKind::AppOpen}) {
    px::FakeAdNetwork::FakeAd* ad = fake->Latest(kind);
    if (!ad || !ad->showing) continue;
    if (++frames_ < AD_WATCH_FRAMES) return true;
    frames_ = 0;
    fake->FinishShow(kind, /*earned=*/true);
    return true;
  }
  return false;
}
