// GameIndex: the controller of the menu hub. It shows the coin balance, the games' best results
// and the daily-task badge; its buttons open the four games, the leaderboards, the daily tasks,
// the Drop 2048 collection, the rating dialog and the watch-an-ad-for-coins dialog. Once per
// process it may open the rating dialog or the daily tasks by itself. It answers the dialogs it
// opens as their IGameCallback.
#pragma once

#include "app/core/game_callback.h"
#include "app/ui/coin_item.h"
#include "engine/flow/co.h"
#include "engine/scene/app.h"
#include "engine/ui/text.h"

class NumberBlockView;

class GameIndex : public px::Component, public IGameCallback {
 public:
  static constexpr float LAUNCH_PROMPT_DELAY = 0.4f;

  // Dialog templates (empty while that dialog is not part of the game).
  px::Template dailyTaskDialog, voteDialog, achievementDialog, coinBonusDialog, watchAdDialog, languageDialog;
  px::Ref<px::Node> dialogLayer;
  px::Ref<CoinItem> coinItem;
  px::Ref<px::Text> bestScoreTextMerged, bestScoreTextDrop2048, bestScoreTextShoot2048, levelOfWaterSort;
  px::Ref<NumberBlockView> bestBlockDrop2048;
  px::Ref<px::Node> roundCorner;
  px::Ref<px::Text> questDoneText;
  px::Ref<px::Node> soundBtn;

  // --- buttons ---
  void OnPlayWaterSort();
  void OnPlayMerged();
  void OnPlayShoot2048();
  void OnPlayDrop2048();
  void OnClickLeaderBoard();
  void OnClickCoinItem();
  void OnClickAchievement() { StartCoroutine(AchievementSequence(0)); }
  void OnClickDaily() { StartCoroutine(DailyTaskSequence(0)); }
  void OnClickVote() { StartCoroutine(RatingSequence(0)); }
  void OnClickSound();
  void OnClickLanguage();

  // --- IGameCallback ---
  void OnDialogClosed() override {}
  void RefreshCoinAmount() override;
  void RefreshDailyProgress() override;
  void OnRestart() override {}
  void OnGiveUp() override {}
  void OnRevived(bool) override {}
  void OnRefreshNextBuff(bool) override {}
  void GiveCoinBonus(px::Vec2 worldPos, int amount, bool showAdsOnComplete) override;
  px::Node* GetCoinItem() override;
  void AddCoinAmount(int amount) override;
  void OnCoinBonusComplete(bool) override {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  px::Co AchievementSequence(float delay);
  px::Co DailyTaskSequence(float delay);
  px::Co RatingSequence(float delay);
  // Creates a dialog from its template under the dialog layer; nullptr (and a log line) when the
  // template is empty.
  px::Node* OpenDialog(const px::Template& tmpl, const char* what);
  void UpdateSoundButton();
  void RouteToGame(void (*route)(bool));
};

// Builds the "GameIndex" scene.
void BuildGameIndexScene(px::App& app);
