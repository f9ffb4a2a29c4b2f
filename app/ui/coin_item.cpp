#include "app/ui/coin_item.h"

#include "app/core/user_data.h"
#include "app/ui/theme.h"
#include "app/ui/widgets.h"
#include "engine/ui/button.h"

void CoinItem::RefreshCoinCount() {
  if (auto* t = coinAmountText.Get()) t->SetText(std::to_string(UserData::GetCoinAmount()));
}

void CoinItem::ShowBurst() {
  if (px::Node* fx = burstEffect.Get()) {
    fx->SetActive(false);
    fx->SetActive(true);
  }
}

void CoinItem::Start() {
  RefreshCoinCount();
  if (px::Node* fx = burstEffect.Get()) fx->SetActive(false);
}

void AddCoinsShown(CoinItem* item, int amount) {
  UserData::AddCoin(amount);
  if (!item) return;
  item->ShowBurst();
  item->RefreshCoinCount();
}

void StarTotalItem::Start() {
  if (auto* t = amountText.Get()) t->SetText(std::to_string(UserData::GetCoinAmount()));
  if (px::Node* fx = burstEffect.Get()) fx->SetActive(false);
}

CoinItem& MakeCoinItem(px::Node& parent, std::function<void()> onClick) {
  const ui::Theme& theme = ui::Theme::Get();
  px::Node& n = parent.CreateChild("CoinItem");
  n.SetSize(320, 100);
  auto& item = n.AddComponent<CoinItem>();
  px::Image& pill = ui::MakeSliced(n, "Pill", "Images/ui/counter.png", {300, 88});
  ui::Place(pill.node(), {0.5f, 0.5f}, {10, 0});
  pill.raycastTarget = true;
  px::Image& coin = ui::MakePicture(n, "Coin", "Images/items/coin", {108, 108});
  ui::Place(coin.node(), {0, 0.5f}, {48, 0});
  px::Text& amount = ui::MakeLabel(n, "Amount", "0", "counter", theme.Color("text.onDark"), {170, 80}, "number");
  ui::Place(amount.node(), {0.5f, 0.5f}, {18, 0});
  amount.wrap = false;
  item.coinAmountText = &amount;
  px::Image& plus = ui::MakePicture(n, "Plus", "Images/icons/plus", {56, 56});
  ui::Place(plus.node(), {1, 0.5f}, {-40, 0});
  plus.color = theme.Color("accent");
  auto& b = n.AddComponent<px::Button>();
  if (onClick) b.AddListener(std::move(onClick));

  px::Node& fx = coin.node().CreateChild("Burst");
  fx.SetSize(10, 10);
  auto& burst = fx.AddComponent<px::ParticleBurst>();
  burst.SetSprite("Images/fx/star");
  burst.burstCount = 14;
  burst.playOnEnable = true;
  burst.speedMin = 250;
  burst.speedMax = 520;
  burst.gravity = -300;
  burst.lifetimeMin = 0.35f;
  burst.lifetimeMax = 0.6f;
  burst.sizeMin = 26;
  burst.sizeMax = 44;
  burst.unscaled = true;
  burst.palette = {theme.Color("coin"), theme.Color("coinLight"), px::Color::White()};
  item.burstEffect = &fx;
  return item;
}
