#include "games/merge7/app/bot_merged.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/core/user_data.h"
#include "base/random.h"
#include "economy/ads/ads_manager.h"
#include "economy/gameover/game_over_dialog.h"
#include "engine/input/input.h"
#include "engine/runtime/command_line.h"
#include "engine/scene/app.h"
#include "games/merge7/app/dialog_merged_revive.h"
#include "games/merge7/app/game_merged_controller.h"
#include "games/merge7/store/utils_merged.h"
#include "platform/services/platform_services.h"

namespace {

using namespace px::merge7;

constexpr int DIALOG_SETTLE_FRAMES = 40;  // a dialog is answered once it has slid in
constexpr int AD_WATCH_FRAMES = 30;       // an ad stays on screen this long before it is closed
constexpr int IDLE_FRAMES = 3;            // input must stay open this long before a move
constexpr int DRAG_STEPS = 10;
constexpr int HOLD_FRAMES = 8;            // the finger rests over the target before the release
constexpr int STUCK_FRAMES = 600;         // a piece that fits nowhere for this long: restart
constexpr float WANDER = 0.05f;            // share of moves placed anywhere legal, so games end
constexpr int CROWDED = 19;               // dice on the board from which a refresh is taken

px::Vec2 CentreOf(const px::Node& n) { return n.TransformPoint(n.LocalRect().Center()); }

struct Plan {
  int shapeId = 0;
  Coords anchor{0, 0};
  double value = -1e18;
};

class MergedBot : public px::Bot {
 public:
  explicit MergedBot(px::App& app) {
    const auto& options = app.State<px::CommandLine>();
    random_.Seed(options.seed.value_or(1) * 7919 + 77);
  }

  void Tick(px::App& app) override {
    if (!pending_.empty()) {
      Step s = pending_.front();
      pending_.erase(pending_.begin());
      if (!s.wait) app.input().QueuePointerWorld(s.action, s.world);
      return;
    }
    if (CloseAds(app)) return;
    GameMergedController* c = Controller(app);
    if (!c) return;
    Observe(*c);
    if (AnswerDialogs(app, *c)) return;
    Play(app, *c);
  }

  std::string Summary(px::App& app) override {
    if (GameMergedController* c = Controller(app)) Observe(*c);
    return "moves=" + std::to_string(moves_) + " score=" + std::to_string(bestScore_) + " best_die=" +
           std::to_string(bestDie_) + " explosions=" + std::to_string(explosions_) + " games=" +
           std::to_string(games_) + " coins=" + std::to_string(UserData::GetCoinAmount());
  }

 private:
  struct Step {
    px::PointerAction action = px::PointerAction::Move;
    px::Vec2 world{};
    bool wait = false;
  };

  static GameMergedController* Controller(px::App& app) {
    px::Node* n = app.Find("Canvas/GameController");
    return n ? n->GetComponent<GameMergedController>() : nullptr;
  }

  void Queue(px::PointerAction a, px::Vec2 world) { pending_.push_back({a, world, false}); }
  void Rest(int frames) {
    for (int i = 0; i < frames; ++i) pending_.push_back({px::PointerAction::Move, {}, true});
  }
  void TapAt(px::App& app, px::Vec2 world) {
    app.input().QueuePointerWorld(px::PointerAction::Down, world);
    Queue(px::PointerAction::Up, world);
  }
  bool TapNode(px::App& app, px::Node* n) {
    if (!n || !n->ActiveInHierarchy() || n->LossyScale().x <= 0.01f) return false;
    TapAt(app, CentreOf(*n));
    return true;
  }

  bool CloseAds(px::App& app) {
    if (px::Node* overlay = app.FindRoot("AdOverlay")) {
      if (++adFrames_ < AD_WATCH_FRAMES) return true;
      adFrames_ = 0;
      if (px::Node* close = overlay->FindDeep("CloseButton")) TapNode(app, close);
      return true;
    }
    px::FakeAdNetwork* fake = px::Platform(app).fakeAds();
    if (!fake) return false;
    for (auto kind : {px::AdKind::Interstitial, px::AdKind::Rewarded, px::AdKind::AppOpen}) {
      px::FakeAdNetwork::FakeAd* ad = fake->Latest(kind);
      if (!ad || !ad->showing) continue;
      if (++adFrames_ < AD_WATCH_FRAMES) return true;
      adFrames_ = 0;
      fake->FinishShow(kind, /*earned=*/true);
      return true;
    }
    return false;
  }

  void Observe(GameMergedController& c) {
    if (controller_.Get() != &c) {
      controller_ = &c;
      countedEnd_ = false;
      seenMoves_ = seenExplosions_ = 0;
    }
    moves_ += c.MovesPlayed() - seenMoves_;
    seenMoves_ = c.MovesPlayed();
    explosions_ += c.Explosions() - seenExplosions_;
    seenExplosions_ = c.Explosions();
    bestScore_ = std::max(bestScore_, c.currentScore);
    for (const MergedDie& d : c.game.board.DiceInChildOrder()) bestDie_ = std::max(bestDie_, std::min(d.diceNumber, MAX_NUMBER));
    if (c.GameEnded() && !countedEnd_) {
      countedEnd_ = true;
      ++games_;
    }
  }

  bool AnswerDialogs(px::App& app, GameMergedController& c) {
    px::Node* layer = c.dialogLayer.Get();
    if (!layer || c.OpenDialogCount() == 0) {
      dialog_.Reset();
      return false;
    }
    px::Node* top = layer->Child(layer->ChildCount() - 1);
    if (dialog_.Get() != top) {
      dialog_ = top;
      dialogFrames_ = 0;
    }
    if (++dialogFrames_ < DIALOG_SETTLE_FRAMES || top->IsDestroying()) return true;
    dialogFrames_ = DIALOG_SETTLE_FRAMES / 2;  // answer again a little later if nothing changed
    const std::string& name = top->Name();
    bool adReady = AdsManager::GetInstance().IsRewardedAdReady();
    if (name == "GameOverDialog") {
      auto* d = top->GetComponent<GameOverDialog>();
      if (!d || !d->canClick) return true;
      if (d->rewardSection && d->rewardSection->ActiveInHierarchy()) {
        TapNode(app, top->FindDeep(adReady ? "WatchButton" : "CollectButton"));
      } else if (d->buttonSection && d->buttonSection->ActiveInHierarchy()) {
        TapNode(app, top->FindDeep("RestartButton"));
      }
    } else if (name == "ReviveDialog") {
      auto* d = top->GetComponent<DialogMergedRevive>();
      if (!d || d->isReviving) return true;
      if (UserData::GetCoinAmount() >= d->coinNeed) TapNode(app, top->FindDeep("UseCoinButton"));
      else if (adReady) TapNode(app, top->FindDeep("WatchButton"));
      else TapNode(app, top->FindDeep("GiveUpButton"));
    } else if (name == "GuideDoneDialog") {
      TapNode(app, top->FindDeep("PlayButton"));
    } else if (name == "CoinBonusDialog") {
      // Its coins fly in by themselves.
    } else if (name == "OptionDialog" && stuckFrames_ >= STUCK_FRAMES) {
      stuckFrames_ = 0;
      TapNode(app, top->FindDeep("RestartButton"));
    } else {
      TapNode(app, top->FindDeep("CloseButton"));
    }
    return true;
  }

  // Pairs of touching equal dice, the higher numbers counting more: merges waiting for a third.
  static int EqualNeighbours(const MergedBoard& board) {
    int n = 0;
    for (const MergedDie& d : board.DiceInChildOrder()) {
      const MergedDie* right = board.GetBlock(d.row, d.col + 1);
      const MergedDie* above = board.GetBlock(d.row + 1, d.col);
      int pairs = (right && right->diceNumber == d.diceNumber) + (above && above->diceNumber == d.diceNumber);
      n += pairs * (4 + d.diceNumber);
    }
    return n;
  }

  // Two touching 7s with a free cell beside them: a 7 from a refresh would explode there.
  static bool SevensWaiting(const MergedBoard& board) {
    for (const MergedDie& d : board.DiceInChildOrder()) {
      if (d.diceNumber != MAX_NUMBER) continue;
      for (const MergedDie* n : {board.GetBlock(d.row, d.col + 1), board.GetBlock(d.row + 1, d.col)}) {
        if (!n || n->diceNumber != MAX_NUMBER) continue;
        for (const MergedDie* s : {&d, n})
          for (int dr = -1; dr <= 1; ++dr)
            for (int dc = -1; dc <= 1; ++dc)
              if ((dr == 0) != (dc == 0) && board.IsGridAvailable(s->row + dr, s->col + dc)) return true;
      }
    }
    return false;
  }

  // The best placement of the offered piece over its orientations and cells, by trying each on
  // a copy of the rule state; now and then any legal one.
  Plan Choose(const GameMergedController& c, const MergedShapeSc& s) {
    std::vector<ShapeMergedInfo> shapes =
        s.CanRotate() ? ShapeMergedUtils::GetShapesOfGroup(s.shapeInfo.groupID) : std::vector<ShapeMergedInfo>{s.shapeInfo};
    std::vector<Plan> legal;
    Plan best;
    for (const ShapeMergedInfo& shape : shapes) {
      for (int row = 0; row < UtilsMerged::ROWS; ++row) {
        for (int col = 0; col < UtilsMerged::COLS; ++col) {
          std::optional<std::vector<Coords>> cells = PlacementFor(c.game.board, shape, Coords(row, col));
          if (!cells) continue;
          MergedGame trial = c.game;
          if (!c.Engine().PlaceShape(trial, *cells, s.numbersInShape)) continue;
          MoveResult r = c.Engine().ResolveMove(trial);
          double value = r.scoreAdded + 200.0 * r.explosions - 20.0 * trial.board.Count() +
                         1.5 * EqualNeighbours(trial.board) + random_.Value();
          Plan p{shape.shapeID, Coords(row, col), value};
          legal.push_back(p);
          if (value > best.value) best = p;
        }
      }
    }
    if (!legal.empty() && random_.Value() < WANDER)
      return legal[static_cast<size_t>(random_.Range(0, static_cast<int>(legal.size())))];
    return best;
  }

  void Play(px::App& app, GameMergedController& c) {
    if (!c.canOperate || c.InMove() || c.currentShape) {
      idle_ = 0;
      return;
    }
    if (++idle_ < IDLE_FRAMES) return;
    MergedShapeSc* s = c.OfferedShape();
    if (!s || s->IsRotating() || s->node().LocalScale().x < 0.999f || !(s->node().LocalPosition() == s->SlotPos())) return;
    px::Node* refresh = c.refreshButton.Get();
    bool canRefresh = refresh && refresh->ActiveInHierarchy() && AdsManager::GetInstance().IsRewardedAdReady();
    if (!s->IsEnabled()) {
      // A restored board with no move: a refresh may give a piece that fits; else leave the game.
      if (canRefresh) {
        TapNode(app, refresh);
      } else if (++stuckFrames_ >= STUCK_FRAMES) {
        if (px::Node* options = c.buttonBar ? c.buttonBar->FindChild("OptionsButton") : nullptr) TapNode(app, options);
      }
      return;
    }
    stuckFrames_ = 0;
    bool sevenHelps = s->shapeInfo.shapeID != 1 || s->numbersInShape.front() != MAX_NUMBER;
    if (!c.guideMode && canRefresh && sevenHelps &&
        (SevensWaiting(c.game.board) || (c.game.board.Count() >= CROWDED && random_.Value() < 0.5f))) {
      TapNode(app, refresh);
      return;
    }
    Plan plan;
    if (c.guideMode) {
      if (!c.currentGuideInfo || c.currentGuideInfo->targetPositionOnBoard.empty()) return;
      plan = {s->shapeInfo.shapeID, c.currentGuideInfo->targetPositionOnBoard.front(), 0};
    } else {
      plan = Choose(c, *s);
      if (plan.shapeId == 0) return;
    }
    px::Vec2 start = s->node().Position();
    if (plan.shapeId != s->shapeInfo.shapeID) {
      TapAt(app, start);  // a quarter turn; the next move looks again
      idle_ = 0;
      return;
    }
    // Lifted, the piece floats LIFT above the finger: the finger goes where that puts the first
    // die over the chosen cell.
    px::Vec2 target = c.CellWorld(plan.anchor.row(), plan.anchor.col()) - s->DieLayoutPos(0) -
                      px::Vec2{0, MergedShapeSc::LIFT};
    app.input().QueuePointerWorld(px::PointerAction::Down, start);
    for (int i = 1; i <= DRAG_STEPS; ++i)
      Queue(px::PointerAction::Move, start + (target - start) * (static_cast<float>(i) / DRAG_STEPS));
    Rest(HOLD_FRAMES);
    Queue(px::PointerAction::Up, target);
    idle_ = 0;
  }

  px::Random random_;
  std::vector<Step> pending_;
  px::Ref<GameMergedController> controller_;
  px::Ref<px::Node> dialog_;
  int dialogFrames_ = 0;
  int adFrames_ = 0;
  int idle_ = 0;
  int stuckFrames_ = 0;
  int moves_ = 0, seenMoves_ = 0;
  int explosions_ = 0, seenExplosions_ = 0;
  int games_ = 0;
  int bestScore_ = 0;
  int bestDie_ = 0;
  bool countedEnd_ = false;
};

}  // namespace

std::unique_ptr<px::Bot> MakeMergedBot(px::App& app) { return std::make_unique<MergedBot>(app); }
