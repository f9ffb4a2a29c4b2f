// DialogRevive2048: offered when a 2048 board has no move. The player revives for coins (a price
// that doubles with each revive of the game) or a rewarded ad, or gives up; an 8-second countdown
// gives up by itself. The result goes to the scene through its IGameCallback.
#pragma once

#include "app/core/game_callback.h"
#include "economy/ads/rewarded_callback.h"
#include "economy/dialogs/message_dialog.h"
#include "engine/flow/co.h"
#include "engine/scene/component.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class DialogRevive2048 : public px::Component, public IRewardedCallback {
 public:
  // The give-up button shows when the countdown reaches this many seconds.
  static constexpr int GIVE_UP_SHOWS_AT = 4;
  static constexpr float AD_REVIVE_DELAY = 0.5f;

  px::Ref<px::Node> dialogTransform;
  px::Ref<MessageDialog> messageDialog;
  px::Ref<px::Text> revivePrice;
  int coinNeed = 0;
  bool isReviving = false;
  px::Ref<px::Node> btnUseCoin, btnWatch, btnGiveUp;
  px::Ref<px::Image> progressImage;
  px::Ref<px::Text> countDownText;
  float timeLeft = 0;
  IGameCallback* gameCallback = nullptr;

  // `reviveTimeAd` + `reviveTimeCoin` revives were taken in this game.
  void OnShow(int reviveTimeAd, int reviveTimeCoin);
  void OnClickUseCoin();
  void OnClickWatch();
  void OnGiveUp();
  void OnAdComplete() override;
  void OnAdClosed() override {}

 protected:
  void Awake() override;
  void Update() override;

 private:
  px::Co ReviveAfterAd();
  void ShowCountDown(int seconds);

  int shownSeconds_ = 0;
  bool done_ = false;
};

px::Node& MakeDialogRevive2048(px::Node& parent);
