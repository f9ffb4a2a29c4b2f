// The parts of an offer's buttons that the games' scenes and dialogs share: the coin price on a
// buy button and the video mark on a watch button.
#pragma once

#include "engine/scene/node.h"
#include "engine/ui/text.h"

// A coin picture and a price label on a button; returns the label.
px::Text& AddPriceToButton(px::Node& button);
// The video picture at the left of a watch button, its label moved right to make room.
void AddVideoIconToButton(px::Node& button);
