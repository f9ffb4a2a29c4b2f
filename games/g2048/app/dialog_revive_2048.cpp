#include "games/g2048/app/dialog_revive_2048.h"

#include <cmath>

#include "app/core/game_config.h"
#include "app/core/user_data.h"
#include "app/ui/theme.h"
#include "app/ui/widgets.h"
#include "economy/ads/ads_manager.h"
#include "economy/dialogs/dialog_frame.h"
#include "engine/anim/tweens.h"
#include "engine/scene/app.h"
#include "games/g2048/app/dialog_2048_parts.h"
#include "games/g2048/core/config.h"
#include "services/audio/audio_manager.h"

void DialogRevive2048::Awake() {
  isReviving = false;
  if (px::Node* p = dialogTransform.Get()) SlideInFromLeft(*p, {0, 0}, 0.5f);
}

void DialogRevive2048::OnShow(int reviveTimeAd, int reviveTimeCoin) {
  coinNeed = px::g2048::RevivePrice(reviveTimeAd + reviveTimeCoin);
  if (auto* t = revivePrice.Get()) t->SetText("\xC3\x97" + std::to_string(coinNeed));
  timeLeft = static_cast<float>(GameConfig::REVIVE_COUNT_DOWN);
  shownSeconds_ = GameConfig::REVIVE_COUNT_DOWN;
  if (auto* t = countDownText.Get()) t->SetText(std::to_string(shownSeconds_));
  if (px::Node* b = btnGiveUp.Get()) {
    b->SetLocalScale(0);
    if (auto* g = b->GetComponent<px::CanvasGroup>()) g->alpha = 0;
  }
  if (auto* p = progressImage.Get()) p->fillAmount = 1;
}

void DialogRevive2048::Update() {
  if (isReviving || done_) return;
  timeLeft -= app().time().UnscaledDeltaTime();
  if (timeLeft <= 0) {
    timeLeft = 0;
    if (auto* p = progressImage.Get()) p->fillAmount = 0;
    OnGiveUp();
    return;
  }
  int ceiling = static_cast<int>(std::ceil(timeLeft));
  if (ceiling != shownSeconds_) ShowCountDown(ceiling);
  if (auto* p = progressImage.Get()) p->fillAmount = timeLeft / static_cast<float>(GameConfig::REVIVE_COUNT_DOWN);
}

void DialogRevive2048::ShowCountDown(int seconds) {
  shownSeconds_ = seconds;
  if (auto* t = countDownText.Get()) {
    t->SetText(std::to_string(seconds));
    px::Node& n = t->node();
    px::DOKill(n);
    n.SetLocalScale(0);
    px::DOScale(n, 1.0f, 0.2f).SetEase(px::Ease::OutBack).SetUpdate(true);
  }
  if (seconds == GIVE_UP_SHOWS_AT) {
    if (px::Node* b = btnGiveUp.Get()) {
      b->SetLocalScale(1);
      if (auto* g = b->GetComponent<px::CanvasGroup>()) px::DOFade(*g, 1, 0.5f).SetUpdate(true);
    }
  }
}

void DialogRevive2048::OnGiveUp() {
  if (isReviving || done_) return;
  done_ = true;
  AudioManager::Instance().PlayClick();
  if (gameCallback) gameCallback->OnGiveUp();
  app().Destroy(node());
}

void DialogRevive2048::OnClickUseCoin() {
  if (isReviving || done_) return;
  if (UserData::UseCoin(coinNeed)) {
    done_ = true;
    if (gameCallback) gameCallback->OnRevived(true);
    app().Destroy(node());
    return;
  }
  AudioManager::Instance().PlayClick();
  if (auto* m = messageDialog.Get()) m->ShowMessage("Not enough coins...");
}

void DialogRevive2048::OnClickWatch() {
  if (isReviving || done_) return;
  AdsManager::GetInstance().OfferRewardedAd(this, messageDialog.Get());
}

void DialogRevive2048::OnAdComplete() {
  if (done_) return;
  isReviving = true;
  StartCoroutine(ReviveAfterAd());
}

px::Co DialogRevive2048::ReviveAfterAd() {
  co_await px::WaitUnscaled(AD_REVIVE_DELAY);
  done_ = true;
  if (gameCallback) gameCallback->OnRevived(false);
  app().Destroy(node());
}

px::Node& MakeDialogRevive2048(px::Node& parent) {
  const ui::Theme& theme = ui::Theme::Get();
  DialogParts f = MakeDialogFrame(parent, "ReviveDialog", {860, 1060});
  auto& dlg = f.root->AddComponent<DialogRevive2048>();
  dlg.dialogTransform = f.panel;
  MakeDialogTitle(*f.panel, "", "G2048_REVIVE_TITLE");

  // The countdown ring with its number.
  px::Image& track = ui::MakePicture(*f.panel, "RingTrack", "Images/ui/ring_track", {260, 260});
  ui::Place(track.node(), {0.5f, 0.5f}, {0, 230});
  px::Image& fill = ui::MakePicture(track.node(), "RingFill", "Images/ui/ring_fill", {260, 260});
  fill.type = px::ImageType::Filled;
  fill.fillMethod = px::FillMethod::Radial360;
  fill.fillOrigin = 2;
  fill.fillClockwise = false;
  fill.color = theme.Color("accent");
  dlg.progressImage = &fill;
  px::Text& count = ui::MakeLabel(track.node(), "CountDown", "8", "title", theme.Color("ink"), {200, 140}, "number");
  count.fontSize = 110;
  dlg.countDownText = &count;

  px::Text& desc = ui::MakeLocalizedLabel(*f.panel, "Description", "G2048_REVIVE_DESC", "body", theme.Color("inkSoft"),
                                          {720, 110}, "regular");
  ui::Place(desc.node(), {0.5f, 0.5f}, {0, 20});

  px::Button& coin = ui::MakeTextButton(*f.panel, "UseCoinButton", "primary", {360, 150}, "", [&dlg] { dlg.OnClickUseCoin(); });
  ui::Place(coin.node(), {0.5f, 0.5f}, {-190, -150});
  dlg.revivePrice = &AddPriceToButton(coin.node());
  dlg.btnUseCoin = &coin.node();

  px::Button& watch = ui::MakeTextButton(*f.panel, "WatchButton", "secondary", {360, 150}, "", [&dlg] { dlg.OnClickWatch(); },
                                         "DIALOG_WATCH");
  ui::Place(watch.node(), {0.5f, 0.5f}, {190, -150});
  AddVideoIconToButton(watch.node());
  dlg.btnWatch = &watch.node();

  px::Button& giveUp = ui::MakeTextButton(*f.panel, "GiveUpButton", "danger", {400, 120}, "", [&dlg] { dlg.OnGiveUp(); },
                                          "G2048_GIVE_UP");
  ui::Place(giveUp.node(), {0.5f, 0.5f}, {0, -340});
  giveUp.node().AddComponent<px::CanvasGroup>();
  dlg.btnGiveUp = &giveUp.node();

  dlg.messageDialog = &MakeMessageDialog(*f.root, -640);
  return *f.root;
}
