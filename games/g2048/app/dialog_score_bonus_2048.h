// DialogScoreBonus2048: opened when a 2048 board reaches a new highest block of 512 or more. A
// rewarded ad pays its coins (80 at 512, 40 more per power) through the scene's coin-bonus
// dialog; giving up closes it with nothing.
#pragma once

#include "app/core/game_callback.h"
#include "economy/ads/rewarded_callback.h"
#include "economy/dialogs/message_dialog.h"
#include "engine/flow/co.h"
#include "engine/scene/app.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

class DialogScoreBonus2048 : public px::Component, public IRewardedCallback {
 public:
  static constexpr float EFFECT_DELAY = 0.5f;
  static constexpr float AD_PAY_DELAY = 0.5f;

  IGameCallback* gameCallback = nullptr;
  bool canClick = true;
  int coinAddAmount = 0;
  int power = 0;
  px::Ref<px::Node> dialogTransform, contentLayer, bonusEffect, watchButton, coinIcon;
  px::Ref<px::Text> titleText, amountText;
  px::Ref<MessageDialog> messageDialog;

  // `power` is the block just made; the second value is not used.
  void OnShow(int power, int coinReward);
  void OnClickWatch();
  void OnGiveUp();
  void OnAdComplete() override;
  void OnAdClosed() override {}

 protected:
  void Awake() override;

 private:
  px::Co ShowEffectAfter(float delay);
  px::Co PayAfterAd();
};

px::Node& MakeDialogScoreBonus2048(px::Node& parent);
