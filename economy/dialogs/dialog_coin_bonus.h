// DialogCoinBonus: coins fly one gem at a time from the middle of the screen into the scene's coin
// display, each paying its share through the scene's callback; the last one ends the dialog.
#pragma once

#include <vector>

#include "app/core/game_callback.h"
#include "engine/flow/co.h"
#include "engine/scene/component.h"
#include "engine/ui/text.h"

class DialogCoinBonus : public px::Component {
 public:
  static constexpr int GEMS_SMALL = 6;      // below SMALL_BONUS coins
  static constexpr int GEMS_LARGE = 8;
  static constexpr int SMALL_BONUS = 50;
  static constexpr px::Vec2 GEM_ARRIVAL_SIZE{133, 111};

  IGameCallback* dialogCb = nullptr;
  bool showAds = false;
  px::Ref<px::Node> gemList;
  px::Ref<px::Node> burstImage;
  px::Ref<px::Text> countText;

  void ShowBonus(IGameCallback* cb, int coinAmount, bool showAdsOnComplete);
  // How `coinAmount` is split over the gems: every gem carries min(what is left, per share).
  static std::vector<int> SplitIntoGems(int coinAmount);

 protected:
  void Awake() override;

 private:
  px::Co FlyGem(px::Node* gem, int value, bool last, float delay, px::Vec2 target);
  void OnGemArrived(int value, bool last);
};

px::Node& MakeDialogCoinBonus(px::Node& parent);
