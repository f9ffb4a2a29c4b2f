// DialogScoreBonusSc: opened when the Block puzzle's score passes a multiple of 2500. It pays
// 10 coins per 2500 points reached at once, or 40 per 2500 after a rewarded ad, through the
// scene's coin-bonus dialog.
#pragma once

#include "app/core/game_callback.h"
#include "economy/ads/rewarded_callback.h"
#include "economy/dialogs/message_dialog.h"
#include "engine/flow/co.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

class DialogScoreBonusSc : public px::Component, public IRewardedCallback {
 public:
  static constexpr float EFFECT_DELAY = 0.5f;
  static constexpr float AD_PAY_DELAY = 0.5f;
  static constexpr int COINS_PER_STEP = 10;
  static constexpr int AD_COINS_PER_STEP = 40;

  IGameCallback* gameCallback = nullptr;
  bool canClick = true;
  int bonusDefault = 0;
  int bonusAds = 0;
  px::Ref<px::Node> dialogTransform, bonusEffect, watchButton;
  px::Ref<px::Text> titleText, descText, defaultAmountText, adsAmountText;
  px::Ref<MessageDialog> messageDialog;

  // `score` is the multiple of 2500 reached; the other two are not used.
  void OnShow(int score, int bonus1, int bonus2);
  void OnClickGet();
  void OnClickWatch();
  void OnAdComplete() override;
  void OnAdClosed() override {}

 protected:
  void Awake() override;

 private:
  px::Co ShowEffectAfter(float delay);
  px::Co PayAfterAd();
};

px::Node& MakeDialogScoreBonus1010(px::Node& parent);
