// The common dialogs in a small host scene whose controller records the callbacks.
#include <gtest/gtest.h>

#include "app/core/game_callback.h"
#include "app/core/user_data.h"
#include "app/ui/coin_item.h"
#include "app/ui/widgets.h"
#include "economy/ads/ads_manager.h"
#include "economy/daily/daily_task_utils.h"
#include "economy/dialogs/dialog_coin_bonus.h"
#include "economy/dialogs/dialog_options.h"
#include "economy/dialogs/dialog_watch_ad.h"
#include "economy/dialogs/message_dialog.h"
#include "engine/scene/scene_manager.h"
#include "platform/headless/harness.h"
#include "platform/services/platform_services.h"

namespace {

// Opens the shared dialogs over a small scene and reads their effects from a recording host. The
// host implements the game callback and writes the calls that matter here into one list, so tests
// can check their order as well as their number. The fixture registers and loads that scene, then
// lets the ad manager load its first ads. Tests open a dialog on the layer, press its buttons by
// calling the click handlers, and step time so that delays and animations run.
class Host : public px::Component, public IGameCallback {
 public:
  px::Ref<CoinItem> coins;
  std::vector<std::string> calls;
  int coinsAdded = 0;
  void OnDialogClosed() override { calls.push_back("closed"); }
  void RefreshCoinAmount() override {}
  void RefreshDailyProgress() override {}
  void OnRestart() override { calls.push_back("restart"); }
  void OnGiveUp() override {}
  void OnRevived(bool) override {}
  void OnRefreshNextBuff(bool) override {}
  void GiveCoinBonus(px::Vec2, int amount, bool) override { calls.push_back("bonus:" + std::to_string(amount)); }
  px::Node* GetCoinItem() override { return &coins->node(); }
  void AddCoinAmount(int amount) override {
    coinsAdded += amount;
    calls.push_back("add:" + std::to_string(amount));
  }
  void OnCoinBonusComplete(bool ads) override { calls.push_back(ads ? "complete:ads" : "complete"); }
};

class DialogsTest : public ::testing::Test {
 protected:
  DialogsTest() {
    UserData::InitUserData();
    // The builder runs when the scene is loaded, and it is what fills in host and layer. Both are
    // null until then.
    h.app().scenes().Register("Host", [this](px::App& app) {
      px::Node& canvas = ui::MakeCanvas(app, "GameIndex");
      host = &canvas.AddComponent<Host>();
      host->coins = &MakeCoinItem(canvas, {});
      layer = &ui::MakeLayer(canvas, "DialogLayer");
    });
    h.LoadScene("Host");
    // Creating the manager here and stepping two frames gives the watch dialog a loaded rewarded
    // ad from the start.
    AdsManager::GetInstance();
    h.Step(2);
  }
  // The template must put a D on the root node it builds, since the component is looked up there
  // and dereferenced without a check.
  template <class D>
  D& Open(px::Template tmpl) {
    px::Node& n = h.app().Instantiate(tmpl, *layer);
    return *n.GetComponent<D>();
  }
  px::Harness h;
  Host* host = nullptr;
  px::Node* layer = nullptr;
};

TEST(CoinDisplays, BothShowTheBalanceWhenTheirSceneStartsWithTheirEffectHidden) {
  px::Harness h;
  UserData::InitUserData();
  // A new profile starts with 300 coins, so both displays should read 345.
  UserData::AddCoin(45);
  px::Node& root = h.app().CreateNode("Canvas");
  CoinItem& coins = MakeCoinItem(root, {});
  auto& total = root.CreateChild("StarTotal").AddComponent<StarTotalItem>();
  total.amountText = &ui::MakeLabel(total.node(), "Amount", "0", "counter", px::Color::White(), {170, 80});
  total.burstEffect = &total.node().CreateChild("Burst");
  // The labels are filled in when the components start, which happens in this first frame. Until
  // then the star total still shows its "0".
  h.Step();
  EXPECT_EQ(coins.coinAmountText->text(), "345");
  EXPECT_EQ(total.amountText->text(), "345");
  EXPECT_FALSE(coins.burstEffect->ActiveSelf());
  EXPECT_FALSE(total.burstEffect->ActiveSelf());
}

TEST_F(DialogsTest, TheWatchDialogOffersTheRewardOfTodaysNextVideo) {
  struct Case {
    int watched;
    const char* count;
    const char* next;
  };
  // The reward is 100 plus 5 for each video already watched today, up to 150. After 3 videos it is
  // 115 with 120 to follow, and after 10 it is 150 with nothing higher to announce.
  for (Case c : {Case{0, "+100", "Next Reward:+105"}, Case{3, "+115", "Next Reward:+120"},
                 Case{10, "+150", "Max Reward:+150"}}) {
    // The counter is written straight to the preferences, so no videos have to be played to reach
    // each case.
    h.prefs().SetInt("KEY_DAILY_AD_WATCH", c.watched);
    auto& dlg = Open<DialogWatchAd>(MakeDialogWatchAd);
    dlg.OnShow(host);
    EXPECT_EQ(dlg.countText->text(), c.count);
    EXPECT_EQ(dlg.nextRewardText->text(), c.next);
    h.app().Destroy(dlg.node());
    h.Step();
  }
}

TEST_F(DialogsTest, AWatchedVideoPaysOnceEvenWhenWatchIsPressedAgain) {
  auto& dlg = Open<DialogWatchAd>(MakeDialogWatchAd);
  dlg.OnShow(host);
  h.StepSeconds(0.5f);
  dlg.OnClickWatch();
  px::Platform(h.app()).fakeAds()->FinishShow(px::AdKind::Rewarded, true);
  h.Step();
  // The payout comes a moment after the ad closes. A press in that gap must neither show another
  // ad nor pay again.
  dlg.OnClickWatch();  // while the reward is being given
  EXPECT_EQ(px::Platform(h.app()).fakeAds()->Shows(px::AdKind::Rewarded), 1);
  h.StepSeconds(0.6f);
  // The whole list is compared, so a second bonus or an unexpected close would fail here too.
  EXPECT_EQ(host->calls, (std::vector<std::string>{"bonus:100"}));
  EXPECT_EQ(DailyTaskUtils::GetDailyAdWatchTime(), 1);
}

TEST_F(DialogsTest, WithNoAdReadyTheToastSaysSo) {
  auto* net = px::Platform(h.app()).fakeAds();
  net->loadImmediately = false;
  auto& dlg = Open<DialogWatchAd>(MakeDialogWatchAd);
  dlg.OnShow(host);
  dlg.OnClickWatch();  // the loaded ad, closed early: no reward; the next one stays loading
  net->FinishShow(px::AdKind::Rewarded, false);
  h.Step();
  dlg.OnClickWatch();
  EXPECT_EQ(net->Shows(px::AdKind::Rewarded), 1);
  EXPECT_EQ(dlg.messageDialog->LastMessage(), "Ads not ready...");
  // Neither the video closed early nor the refused press may pay anything or close the dialog.
  EXPECT_TRUE(host->calls.empty());
  dlg.OnClickClose();
  h.Step();
  EXPECT_EQ(host->calls.back(), "closed");
}

TEST_F(DialogsTest, CoinBonusesSplitIntoGemsThatCarryExactlyTheAmount) {
  // Amounts below 50 use 6 gems and larger ones 8. Each gem takes the share rounded up until the
  // amount runs out: 10 / 6 gives 2, so five gems carry 2 and the last 0. For 100 / 8 it is 13, so
  // seven gems carry 91 and the last carries 9.
  EXPECT_EQ(DialogCoinBonus::SplitIntoGems(10), (std::vector<int>{2, 2, 2, 2, 2, 0}));
  EXPECT_EQ(DialogCoinBonus::SplitIntoGems(100), (std::vector<int>{13, 13, 13, 13, 13, 13, 13, 9}));
  // 49 and 50 lie on either side of the change in gem count, and 0 must still give six gems, all
  // of them empty.
  for (int amount : {0, 1, 49, 50, 60, 150, 999}) {
    auto gems = DialogCoinBonus::SplitIntoGems(amount);
    int sum = 0;
    for (int g : gems) sum += g;
    EXPECT_EQ(sum, amount) << amount;
    EXPECT_EQ(gems.size(), amount < 50 ? 6u : 8u);
  }
}

TEST_F(DialogsTest, TheCoinBonusPaysGemByGemThenCompletesAndCloses) {
  auto& dlg = Open<DialogCoinBonus>(MakeDialogCoinBonus);
  dlg.ShowBonus(host, 10, true);
  h.StepSeconds(1.7f);
  EXPECT_EQ(host->coinsAdded, 0) << "the gems wait 1 s before flying";
  h.StepSeconds(0.5f);
  // By 2.2 s all the gems have landed, and their separate payments must add up to exactly 10.
  EXPECT_EQ(host->coinsAdded, 10);
  // Completion is the last call, after every payment, and it passes on the ad flag given to
  // ShowBonus.
  EXPECT_EQ(host->calls.back(), "complete:ads");
  // The dialog removes itself, and its node is gone from the layer a frame later.
  h.Step();
  EXPECT_EQ(layer->ChildCount(), 0);
}

TEST_F(DialogsTest, TheVibrateSwitchPulsesOnlyWhenTurnedOn) {
  auto& dlg = Open<DialogOptions>(MakeDialogOptions);
  dlg.SetGameCallBack(host);
  auto* haptics = px::Platform(h.app()).fakeHaptics();
  // Vibration is on to begin with, so the first press turns it off, dims the icon and gives no
  // pulse. The second turns it on and gives a single pulse of 10.
  dlg.OnClickVibrate();
  EXPECT_FALSE(UserData::IsVibrateEnable());
  EXPECT_TRUE(haptics->pulses.empty());
  EXPECT_FLOAT_EQ(dlg.vibrateIcon->color.a, 0.4f);
  dlg.OnClickVibrate();
  EXPECT_EQ(haptics->pulses, (std::vector<int>{10}));
  dlg.OnClickRestart();
  EXPECT_EQ(host->calls.back(), "restart");
  EXPECT_EQ(layer->ChildCount(), 1) << "restart leaves the dialog to the scene change";
}

TEST_F(DialogsTest, ASecondToastReplacesTheFirstAndFades1Point5SecondsAfterAppearing) {
  MessageDialog& toast = MakeMessageDialog(*layer);
  h.Step();
  toast.ShowMessage("Not enough coins.");
  h.StepSeconds(0.5f);
  // The second message comes 0.5 s into the first and has to restart the timer. Were the first
  // timer still running, the toast would be 1.8 s old at the next alpha check and already
  // invisible.
  toast.ShowMessage("Ads not ready...");
  h.Step();
  EXPECT_EQ(toast.messageText->text(), "Ads not ready...");
  EXPECT_FLOAT_EQ(toast.panel->alpha, 1.0f);
  h.StepSeconds(1.3f);
  EXPECT_GT(toast.panel->alpha, 0.0f) << "fading since 1.2 s after it appeared";
  EXPECT_LT(toast.panel->alpha, 1.0f);
  // This brings the second message to about 1.55 s, just past the end of its fade at 1.5 s.
  h.StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(toast.panel->alpha, 0.0f);
}

TEST_F(DialogsTest, TheScoreTextRisesFadesAndGoes) {
  SpawnScoreAddText(*layer, 10, 20, 64);
  h.Step();
  px::Node* t = layer->FindChild("ScoreAddText");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->GetComponent<px::Text>()->text(), "+64");
  // The text removes its own node when its animation ends, so nothing is left on the layer after
  // 1.2 s.
  h.StepSeconds(1.2f);
  EXPECT_EQ(layer->FindChild("ScoreAddText"), nullptr);
}

}  // namespace
