// How an autoplay bot answers the dialogs every score game shows alike, as a player in a hurry
// would: the game over (the ×3 with an ad when one is ready, else collect; then restart), the
// revive (coins when they cover it, else an ad when one is ready, else give up), the guide's end
// (play) and the coin bonus (its coins fly in by themselves). Any other dialog is closed by its
// close button. A game answers its own dialogs first and leaves the rest to this.
#pragma once

#include "economy/bot/bot_finger.h"

namespace px {
class App;
class Node;
}  // namespace px

// Answers `dialog` (settled on top of the dialog layer) with the bot's `finger`.
void AnswerPlayFlowDialog(px::App& app, BotFinger& finger, px::Node& dialog, bool adReady);
