// CoinItem: the coin display of the menu and of every game scene: the balance, the coin picture
// (child "Coin", where flying coins go) and a burst effect that plays when coins arrive. And
// StarTotalItem, a second display of the same kind.
#pragma once

#include <functional>

#include "engine/scene/component.h"
#include "engine/ui/particles.h"
#include "engine/ui/text.h"

class CoinItem : public px::Component {
 public:
  px::Ref<px::Text> coinAmountText;
  px::Ref<px::Node> burstEffect;

  // Shows UserData's balance.
  void RefreshCoinCount();
  // Plays the burst from its start.
  void ShowBurst();

 protected:
  void Start() override;
};

// StarTotalItem: a second display of the balance, for a scene that shows it once more (a dialog's
// own coin count): it shows the balance when its scene starts, with its effect hidden.
class StarTotalItem : public px::Component {
 public:
  px::Ref<px::Text> amountText;
  px::Ref<px::Node> burstEffect;

 protected:
  void Start() override;
};

// Adds coins to the balance and shows them arriving on `item` (when there is one): its burst
// plays and its count refreshes.
void AddCoinsShown(CoinItem* item, int amount);

// A coin display under `parent`; `onClick` (may be empty) runs when it is pressed.
CoinItem& MakeCoinItem(px::Node& parent, std::function<void()> onClick);
