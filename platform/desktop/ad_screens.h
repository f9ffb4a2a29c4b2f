// The nodes of the simulated ads: the full-screen overlay of an interstitial, rewarded or
// app-open ad, and the bottom banner strip. Internal to the desktop ad network.
#pragma once

#include <memory>

#include "platform/desktop/ad_state.h"

namespace px {

// Puts the full-screen ad of `ad` on screen (the root "AdOverlay") and returns its root.
Node& BuildAdOverlay(const std::shared_ptr<AdState>& ad);
// Builds the banner's strip (the root "AdBanner"), hidden; returns its root.
Node& BuildBanner(const std::shared_ptr<AdState>& ad);
// Shows the strip while the banner is loaded and wanted, hides it otherwise.
void UpdateBanner(AdState& ad);

}  // namespace px
