// Game2048Controller: what Drop 2048 and Shoot 2048 play the same way. It owns the rule state
// (the board value, the pending list, scores, statistics) for the life of the scene, keeps one
// block view per block, and replays what the rule core decides (landing, combine, gravity, the
// settle loop) with the rules' timings. On top of that it runs the next-block preview buff, the
// guide's hand, the combo message, no move, revive and give up, the dialogs and their callbacks.
// Drop2048Controller and Shoot2048Controller add their board, input and pause rules.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/game_callback.h"
#include "app/menu/coin_item.h"
#include "economy/dialogs/message_dialog.h"
#include "engine/flow/co.h"
#include "engine/scene/app.h"
#include "engine/ui/text.h"
#include "games/g2048/app/number_block_view.h"
#include "games/g2048/app/score_counter.h"
#include "games/g2048/core/combine_engine.h"
#include "games/g2048/core/spawn.h"
#include "games/g2048/store/data_2048_store.h"

class Game2048Controller : public px::Component, public IGameCallback {
 public:
  // --- scene objects (set by the scene builder) ---
  px::Ref<px::Node> blockLayer, crushingLayer, scoreLayer, dialogLayer;
  px::Ref<px::Node> nextNumberContainer, nextBlockEffect, showNextBtn, nextFrameUnknown;
  px::Ref<px::Text> nextBuffTimeText, comboText;
  px::Ref<ScoreCounter> currentText;
  px::Ref<px::Text> bestText;
  px::Ref<px::Node> dailyBadge;
  px::Ref<px::Text> dailyTaskCountText;
  px::Ref<CoinItem> coinItem;
  px::Ref<MessageDialog> messageDialog;
  px::Ref<px::Node> handCursor, clickCircle, colGuide;
  px::Template gameOverDialog, reviveDialog, scoreBonusDialog, guideDoneDialog, dailyTaskDialog, nextBuffDialog,
      optionsDialog, coinBonusDialog, watchAdDialog;

  // --- play state ---
  px::g2048::Game2048 game;
  // The block spawned last: falling or waiting, moving, or just landed (then ON_BOARD).
  std::optional<px::g2048::NumberBlock> currentBlock;
  int nextPower = -1;
  int reviveTimeAd = 0, reviveTimeCoin = 0;
  float nextBuffTimeLeft = 0;
  bool gamePaused = false;
  bool guideMode = false;
  int guideStep = 0;
  int guideCol = -1;

  // --- buttons ---
  void OnClickOptions();
  void OnClickDailyTask();
  void OnClickShowNext();

  // --- IGameCallback (the answers both games share) ---
  void RefreshCoinAmount() override;
  void RefreshDailyProgress() override;
  void OnGiveUp() override;
  void OnRevived(bool useCoin) override;
  void OnRefreshNextBuff(bool useCoin) override;
  void GiveCoinBonus(px::Vec2 worldPos, int amount, bool showAdsOnComplete) override;
  px::Node* GetCoinItem() override;
  void AddCoinAmount(int amount) override;

  // --- queries for tests, bots and the dialogs ---
  const px::g2048::CombineEngine& Engine() const { return engine_; }
  // The view of a block on the board (or the current block), or nullptr.
  NumberBlockView* ViewOf(px::g2048::BlockId id) const;
  // Dialogs still open on the dialog layer.
  int OpenDialogCount() const;
  // True from no move until a revive (the saved game is marked over meanwhile).
  bool ReachedNoMove() const { return noMove_; }
  bool GameEnded() const { return gameEnded_; }
  // A settle is running (from a landing to the next spawn).
  bool Settling() const { return settling_; }
  int GamesEnded() const { return gamesEnded_; }
  virtual std::string_view GameName() const = 0;

 protected:
  explicit Game2048Controller(const px::g2048::RuleSet& rules);

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  // --- what the two games do differently ---
  virtual px::g2048::Data2048Store& Store() const = 0;
  virtual int AnalyticsLevel() const = 0;
  virtual px::Vec2 BlockPos(int row, int col) const = 0;
  virtual NumberBlockView::Look BlockLook() const = 0;
  virtual float BlockSize() const = 0;
  virtual px::g2048::PowerGenerator Generator() const = 0;
  // The spawn after the settle's end (at the end of the frame).
  virtual void SpawnBlock() = 0;
  virtual void SaveGame() = 0;
  // The landing's effect, sound and column flash; Drop also remembers the spawn column.
  virtual void OnLanded(const px::g2048::Landed& landed) = 0;
  // The guide ended: Shoot shows its sections again.
  virtual void OnGuideEnded() {}
  // A combine's haptic pulse (Drop only).
  virtual void UpgradePulse() {}
  // The end-of-settle extras (Drop's red line).
  virtual void OnSettleEnd() {}
  // After a revive's crush: when play resumes.
  virtual void AfterRevive() = 0;
  // The pause that follows a bought buff.
  virtual void AfterBuffBought() = 0;
  // The pause state the options dialog opens from when the app comes back.
  virtual bool CanOpenPauseMenuOnResume() const = 0;
  // Game-over dialog extras (Drop posts the best score to the leaderboard).
  virtual void BeforeGameOverDialog() {}
  // Scales the preview container when shown and hidden (Shoot) or leaves it (Drop).
  virtual bool PreviewRescales() const = 0;

  // --- shared pieces the games call ---
  NumberBlockView& CreateBlockView(px::Node& parent, int power, px::Vec2 localPos);
  // Lays the restored or guide board into views.
  void BuildBoardViews();
  void ClearBoardViews();
  // The current block landed: the rule core places it, and the settle loop starts.
  void LandCurrentBlock();
  // Starts the settle loop after `delay` seconds (0: the next frame).
  void StartSettle(float delay);
  void NextRound(float delay);
  void PlayEvents(const std::vector<px::g2048::Event>& events);
  void ShowScores(bool immediately);
  void ShowScoreBonusDialog(int power);
  void ShowMergeComboMessage(const px::g2048::MergeComboMessage& message);
  void OnNoMove();
  // The hand pointing at a column (at `pos` in the guide layer's space) until HideHand.
  void ShowHand(px::Vec2 pos);
  void HideHand();
  // The preview with `nextPower` while the buff runs, otherwise the "?" frame and buy button.
  void RefreshPreview();
  void ShowPreview();
  void HidePreview();
  void SetBuffTimeText();
  void UpdateBuffTimer(float unscaledDt);
  void RecomputeBuffTime();
  px::Node* OpenDialog(const px::Template& tmpl, std::string_view name);
  // The spawn powers outside the guide: the pending next power, then a fresh one.
  int TakeSpawnPower();
  // The guide's step for this spawn, or false once the three steps are done.
  bool TakeGuideStep(int& col, int& power);
  // The guide ended at this spawn: the guide-done dialog opens.
  void EndGuide();
  // The buy button's shine, for ever.
  void StartBuyButtonShine(px::Node& button);
  void StartNewGameCommon();
  void RestoreCommon(int restoredReviveAd, int restoredReviveCoin);

  px::g2048::CombineEngine engine_;
  std::map<px::g2048::BlockId, px::Ref<NumberBlockView>> views_;
  px::Ref<NumberBlockView> currentView_;
  bool noMove_ = false;
  bool gameEnded_ = false;
  bool settling_ = false;
  int gamesEnded_ = 0;

 private:
  px::Co SettleLoop(float delay);
  px::Co NextRoundSequence(float delay);
  px::Co UpgradeBlock(px::g2048::Upgraded up);
  px::Co NoMoveSequence();
  px::Co GiveUpSequence();
  px::Co ReviveSequence();
  px::Co InterstitialAfter(float delay);

  int lastBuffWholeSeconds_ = -1;
};
