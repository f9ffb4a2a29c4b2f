#include "economy/gameover/coin_collect_sc.h"

#include "app/ui/widgets.h"
#include "engine/anim/tweens.h"
#include "engine/scene/app.h"
#include "engine/ui/particles.h"

void CoinCollectSc::Awake() {
  if (px::Node* c = coin.Get()) {
    px::Sequence& s = px::DOSequence(app());
    s.Append(px::DOScale(*c, 1.5f, 0.2f));
    s.Append(px::DOScale(*c, 1.0f, 0.2f));
    s.SetTarget(c, c->LifeToken());
  }
}

void CoinCollectSc::InitCoinItem(int amount) {
  amountAdd = amount;
  if (auto* t = amountText.Get()) t->SetText("");
}

void CoinCollectSc::HideCoin() {
  if (px::Node* c = coin.Get()) {
    px::DOKill(*c);
    c->SetLocalScale(0);
  }
  if (auto* t = amountText.Get()) t->SetText("");
  if (px::Node* trail = coinTrail.Get()) trail->SetActive(false);
}

px::Node& MakeFlyingCoin(px::Node& parent) {
  px::Node& n = parent.CreateChild("FlyingCoin");
  n.SetSize(90, 90);
  auto& sc = n.AddComponent<CoinCollectSc>();
  px::Node& trail = n.CreateChild("Trail");
  trail.SetSize(10, 10);
  auto& fx = trail.AddComponent<px::ParticleBurst>();
  fx.SetSprite("Images/fx/spark");
  fx.burstCount = 0;
  fx.emitRate = 30;
  fx.duration = 1.2f;
  fx.playOnEnable = true;
  fx.speedMin = 20;
  fx.speedMax = 60;
  fx.gravity = 0;
  fx.lifetimeMin = 0.2f;
  fx.lifetimeMax = 0.35f;
  fx.sizeMin = 12;
  fx.sizeMax = 22;
  fx.startColor = px::Color::FromHex(0xFFE27A);
  sc.coinTrail = &trail;
  px::Image& coin = ui::MakePicture(n, "Coin", "Images/items/coin", {90, 90});
  sc.coin = &coin.node();
  px::Text& amount = ui::MakeLabel(n, "Amount", "", "small", px::Color::White(), {120, 50}, "number");
  ui::Place(amount.node(), {0.5f, 0}, {0, -10}, {0.5f, 1});
  sc.amountText = &amount;
  return n;
}
