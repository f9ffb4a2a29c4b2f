// CoinCollectSc: one flying coin of the game-over dialogs, worth `amountAdd` coins. It pops in
// when created; the dialog moves it into the coin display and then hides it.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/text.h"

class CoinCollectSc : public px::Component {
 public:
  px::Ref<px::Node> coin;
  px::Ref<px::Text> amountText;
  px::Ref<px::Node> coinTrail;
  int amountAdd = 0;

  void InitCoinItem(int amount);
  void HideCoin();

 protected:
  void Awake() override;
};

// The flying-coin template.
px::Node& MakeFlyingCoin(px::Node& parent);
