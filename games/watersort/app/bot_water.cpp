#include "games/watersort/app/bot_water.h"

#include <optional>
#include <string>
#include <vector>

#include "app/core/user_data.h"
#include "base/random.h"
#include "economy/ads/ads_manager.h"
#include "economy/bot/bot_ad_watcher.h"
#include "economy/bot/bot_dialog_wait.h"
#include "economy/bot/bot_finger.h"
#include "engine/input/input.h"
#include "engine/runtime/command_line.h"
#include "engine/scene/app.h"
#include "games/watersort/app/dialog_sort_level_complete.h"
#include "games/watersort/app/game_water_controller.h"
#include "games/watersort/app/water_hint_task.h"
#include "games/watersort/store/data_water_utils.h"

namespace {

// Frames from one tap of the bot to the next.
constexpr int TAP_GAP_FRAMES = 6;
// Shares of pours followed by an undo, and of moves asked of the hint button.
constexpr float UNDO_SHARE = 0.08f;
constexpr float HINT_SHARE = 0.05f;

class WaterSortBot : public px::Bot {
 public:
  explicit WaterSortBot(px::App& app) {
    const auto& options = app.State<px::CommandLine>();
    random_.Seed(options.seed.value_or(1) * 7919 + 23);
  }

  void Tick(px::App& app) override {
    if (finger_.Step(app)) return;
    if (ads_.Tick(app, finger_)) return;
    px::Node* n = app.Find("Canvas/GameController");
    GameWaterController* c = n ? n->GetComponent<GameWaterController>() : nullptr;
    if (!c) return;
    Observe(*c);
    if (AnswerLevelComplete(app, *c)) return;
    if (AnswerDialogs(app, *c)) return;
    Play(app, *c);
  }

  std::string Summary(px::App&) override {
    return "level=" + std::to_string(DataWaterUtils::GetCurrentLevel()) + " levels_done=" + std::to_string(levels_) +
           " pours=" + std::to_string(pours_) + " undos=" + std::to_string(undos_) + " hints=" + std::to_string(hints_) +
           " tubes_added=" + std::to_string(added_) + " boxes=" + std::to_string(boxes_) +
           " coins=" + std::to_string(UserData::GetCoinAmount());
  }

 private:
  void Observe(GameWaterController& c) {
    if (c.levelComplete && !countedLevel_) {
      countedLevel_ = true;
      ++levels_;
    }
    if (!c.levelComplete) countedLevel_ = false;
  }

  bool AnswerLevelComplete(px::App& app, GameWaterController& c) {
    px::Node* layer = c.levelDoneLayer.Get();
    DialogSortLevelComplete* d = c.levelCompleteDialog.Get();
    if (!layer || !layer->ActiveSelf() || !d) return false;
    if (d->TreasureScreenShown()) {
      if (d->givingRvReward) return true;
      if (d->keyLeft > 0) {
        for (TreasureBox* box : d->Boxes()) {
          if (box->opened) continue;
          if (finger_.TapNode(app, &box->node())) ++boxes_;
          return true;
        }
      }
      px::Node* end = d->openBoxSec->FindChild("EndBtns");
      auto* group = end ? end->GetComponent<px::CanvasGroup>() : nullptr;
      if (!end || !end->ActiveSelf() || !group || group->alpha < 0.99f) return true;
      px::Node* more = end->FindChild("BtnAddKey");
      if (more && more->ActiveSelf() && AdsManager::GetInstance().IsRewardedAdReady() && d->openAmount < 6) {
        finger_.TapNode(app, more);
        return true;
      }
      finger_.TapNode(app, end->FindChild("BtnNext"));
      return true;
    }
    px::Button* next = d->btnNextLevel.Get();
    auto* group = next ? next->node().GetComponent<px::CanvasGroup>() : nullptr;
    if (next && group && group->alpha >= 0.99f && next->node().ActiveInHierarchy()) finger_.TapNode(app, &next->node());
    return true;
  }

  bool AnswerDialogs(px::App& app, GameWaterController& c) {
    px::Node* layer = c.dialogLayer.Get();
    if (!layer || layer->ChildCount() == 0) return false;
    px::Node* top = layer->Child(layer->ChildCount() - 1);
    if (top->IsDestroying() || !dialogWait_.Ready(*top)) return true;
    const std::string& name = top->Name();
    if (name == "Loading" || name == "CoinBonusDialog") return true;  // they end by themselves
    if (name == "GoodsGuideDialog") finger_.TapNode(app, top->FindDeep("ContinueButton"));
    else if (name == "NoHintDialog") finger_.TapNode(app, top->FindDeep(c.CanAddBottle() ? "AddTubeButton" : "RestartButton"));
    else finger_.TapNode(app, top->FindDeep("CloseButton"));
    return true;
  }

  void Play(px::App& app, GameWaterController& c) {
    if (c.IsBusy() || c.levelComplete) return;
    if (!c.guideStepsOfCurrentLevel.empty()) {
      if (c.HasPouringTubes()) return;
      if (TubeSc* t = c.Tube(c.guideStepsOfCurrentLevel.front())) finger_.TapNode(app, &t->touchArea->node());
      return;
    }
    if (undoNext_ && !c.HasPouringTubes()) {
      undoNext_ = false;
      if (finger_.TapNode(app, c.btnUndo.Get() ? &c.btnUndo->node() : nullptr)) ++undos_;
      return;
    }
    if (revision_ != c.BoardRevision()) {
      revision_ = c.BoardRevision();
      move_ = SolveHintNow(c.GetCurrentGameState());
      if (move_ && c.currentLevel >= 8 && !c.HasPouringTubes() && random_.Value() < HINT_SHARE &&
          c.btnHint && c.btnHint->IsInteractable()) {
        if (finger_.TapNode(app, &c.btnHint->node())) ++hints_;
        return;
      }
    }
    if (!move_) {
      if (c.HasPouringTubes()) return;
      if (c.CanAddBottle() && c.btnAddTube && c.btnAddTube->IsInteractable()) {
        if (finger_.TapNode(app, &c.btnAddTube->node())) ++added_;
      } else if (px::Node* restart = app.Find("Canvas/HeaderSection/TopBar/RestartButton")) {
        finger_.TapNode(app, restart);
      }
      revision_ = -1;
      return;
    }
    TubeSc* from = c.Tube(move_->sourceIndex);
    TubeSc* to = c.Tube(move_->destIndex);
    if (!from || !to) return;
    TubeSc* selected = c.currentBottle.Get();
    if (selected && selected != from) {
      finger_.TapNode(app, &selected->touchArea->node());  // a second touch lowers it
      return;
    }
    if (!selected) {
      if (from->CanBeSourceTube()) finger_.TapNode(app, &from->touchArea->node());
      return;
    }
    if (to->IsPouring() || !to->IsColorAccepted(from->GetTopColor())) return;
    finger_.TapNode(app, &to->touchArea->node());
    ++pours_;
    if (random_.Value() < UNDO_SHARE) undoNext_ = true;
  }

  px::Random random_;
  BotFinger finger_{TAP_GAP_FRAMES};
  BotDialogWait dialogWait_;
  BotAdWatcher ads_;
  int revision_ = -1;
  std::optional<GameSolver::MoveDef> move_;
  bool undoNext_ = false;
  bool countedLevel_ = false;
  int levels_ = 0, pours_ = 0, undos_ = 0, hints_ = 0, added_ = 0, boxes_ = 0;
};

}  // namespace

std::unique_ptr<px::Bot> MakeWaterSortBot(px::App& app) { return std::make_unique<WaterSortBot>(app); }
