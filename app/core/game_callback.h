// IGameCallback: how a dialog reports to the scene that opened it. The opener hands itself to the
// dialog right after creating it; the dialog holds it as a plain reference, since the opener (the
// scene's controller) outlives every dialog on its dialog layer.
#pragma once

#include "engine/core/math.h"

namespace px {
class Node;
}

class IGameCallback {
 public:
  virtual ~IGameCallback() = default;

  // A dialog closed without a result (it has already left the dialog layer).
  virtual void OnDialogClosed() = 0;
  virtual void RefreshCoinAmount() = 0;
  virtual void RefreshDailyProgress() = 0;
  virtual void OnRestart() = 0;
  virtual void OnGiveUp() = 0;
  virtual void OnRevived(bool useCoin) = 0;
  virtual void OnRefreshNextBuff(bool useCoin) = 0;
  virtual void GiveCoinBonus(px::Vec2 worldPos, int amount, bool showAdsOnComplete) = 0;
  // The scene's coin display; its child "Coin" is where flying coins go.
  virtual px::Node* GetCoinItem() = 0;
  virtual void AddCoinAmount(int amount) = 0;
  virtual void OnCoinBonusComplete(bool defaultReward) = 0;
};
