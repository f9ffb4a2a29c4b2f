#include "games/g2048/app/dialog_score_bonus_2048.h"

#include "app/ui/theme.h"
#include "app/ui/widgets.h"
#include "economy/ads/ads_manager.h"
#include "economy/dialogs/dialog_frame.h"
#include "engine/anim/tweens.h"
#include "engine/ui/particles.h"
#include "games/g2048/app/number_block_view.h"
#include "games/g2048/core/config.h"
#include "games/g2048/core/number_block.h"
#include "services/audio/audio_manager.h"
#include "games/g2048/app/geometry_2048.h"

void DialogScoreBonus2048::Awake() {
  canClick = true;
  if (px::Node* p = dialogTransform.Get()) SlideInFromLeft(*p, {0, 0}, 0.5f);
  if (px::Node* fx = bonusEffect.Get()) fx->SetActive(false);
  StartCoroutine(ShowEffectAfter(EFFECT_DELAY));
}

px::Co DialogScoreBonus2048::ShowEffectAfter(float delay) {
  co_await px::WaitUnscaled(delay);
  if (px::Node* fx = bonusEffect.Get()) fx->SetActive(true);
  AudioManager::Instance().PlayScoreBonus();
}

void DialogScoreBonus2048::OnShow(int blockPower, int) {
  power = blockPower;
  if (auto* t = titleText.Get()) t->SetText("You get " + PowerValueText(blockPower) + "!");
  if (px::Node* layer = contentLayer.Get()) {
    NumberBlockView& block = MakeNumberBlock(*layer, "Block", 220);
    block.InitBlock(blockPower);
  }
  coinAddAmount = px::g2048::ScoreRewardCoins(blockPower);
  if (auto* t = amountText.Get()) t->SetText("+" + std::to_string(coinAddAmount));
  if (px::Node* w = watchButton.Get()) StartShine(*w, -420, 360, -340, 440, 0.6f, 0.5f, 0);
}

void DialogScoreBonus2048::OnClickWatch() {
  if (!canClick) return;
  AdsManager::GetInstance().OfferRewardedAd(this, messageDialog.Get());
}

void DialogScoreBonus2048::OnAdComplete() {
  if (!canClick) return;
  canClick = false;
  StartCoroutine(PayAfterAd());
}

px::Co DialogScoreBonus2048::PayAfterAd() {
  co_await px::WaitUnscaled(AD_PAY_DELAY);
  px::Vec2 from = coinIcon ? coinIcon->Position() : px::Vec2{};
  if (gameCallback) gameCallback->GiveCoinBonus(from, coinAddAmount, false);
  app().Destroy(node());
}

void DialogScoreBonus2048::OnGiveUp() {
  if (!canClick) return;
  canClick = false;
  CloseDialog(*this, gameCallback);
}

px::Node& MakeDialogScoreBonus2048(px::Node& parent) {
  const ui::Theme& theme = ui::Theme::Get();
  DialogParts f = MakeDialogFrame(parent, "ScoreBonusDialog", {860, 1080});
  auto& dlg = f.root->AddComponent<DialogScoreBonus2048>();
  dlg.dialogTransform = f.panel;
  px::Text& title = MakeDialogTitle(*f.panel, "You get 2048!");
  dlg.titleText = &title;

  px::Node& content = f.panel->CreateChild("Content");
  content.SetSize(400, 400);
  ui::Place(content, {0.5f, 0.5f}, {0, 200});
  px::Image& rays = ui::MakePicture(content, "Rays", "Images/fx/burst", {520, 520});
  rays.color = theme.Color("coin").WithAlpha(0.45f);
  px::DOLocalRotate(rays.node(), -360, 12, px::RotateMode::FastBeyond360).SetEase(px::Ease::Linear).SetLoops(-1).SetUpdate(true);
  px::Node& fx = content.CreateChild("BonusEffect");
  fx.SetSize(10, 10);
  auto& burst = fx.AddComponent<px::ParticleBurst>();
  burst.SetSprite("Images/fx/confetti");
  burst.burstCount = 40;
  burst.playOnEnable = true;
  burst.unscaled = true;
  burst.speedMin = 400;
  burst.speedMax = 900;
  burst.spinMin = -360;
  burst.spinMax = 360;
  burst.palette = {theme.Color("accent"), theme.Color("brand"), theme.Color("primary"), theme.Color("danger")};
  dlg.bonusEffect = &fx;
  dlg.contentLayer = &content;

  px::Image& coin = ui::MakePicture(*f.panel, "CoinIcon", "Images/items/coin", {96, 96});
  ui::Place(coin.node(), {0.5f, 0.5f}, {-80, -80});
  dlg.coinIcon = &coin.node();
  px::Text& amount = ui::MakeLabel(*f.panel, "Amount", "+80", "title", theme.Color("accentLip"), {300, 100}, "number");
  amount.alignment = px::TextAlign::MiddleLeft;
  ui::Place(amount.node(), {0.5f, 0.5f}, {110, -80});
  dlg.amountText = &amount;

  px::Button& watch = ui::MakeTextButton(*f.panel, "WatchButton", "primary", {480, 150}, "", [&dlg] { dlg.OnClickWatch(); },
                                         "DIALOG_WATCH");
  ui::Place(watch.node(), {0.5f, 0.5f}, {0, -240});
  if (px::Node* label = watch.node().FindChild("Label")) label->SetAnchoredPosition({40, 0});
  px::Image& video = ui::MakePicture(watch.node(), "AdIcon", "Images/icons/video", {80, 80});
  ui::Place(video.node(), {0, 0.5f}, {90, 4});
  AddShine(watch.node());
  dlg.watchButton = &watch.node();
  px::Button& giveUp = ui::MakeTextButton(*f.panel, "GiveUpButton", "secondary", {360, 110}, "", [&dlg] { dlg.OnGiveUp(); },
                                          "G2048_NO_THANKS");
  ui::Place(giveUp.node(), {0.5f, 0.5f}, {0, -400});
  dlg.messageDialog = &MakeMessageDialog(*f.root, -640);
  return *f.root;
}
