// Builders of the small parts the Merge 7 scene and dialogs share: the coin price on a button
// and the ad icon beside a button's label.
#pragma once

#include "engine/scene/node.h"
#include "engine/ui/text.h"

namespace mergedui {

// A coin and a price label on `button`; returns the price label.
px::Text& AddPriceToButton(px::Node& button);
// The video icon at the left of `button`, its label moved right to make room.
void AddVideoIconToButton(px::Node& button);

}  // namespace mergedui
