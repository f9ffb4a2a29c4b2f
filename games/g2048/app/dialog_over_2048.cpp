#include "games/g2048/app/dialog_over_2048.h"

#include <algorithm>

#include "app/ui/theme.h"
#include "app/ui/widgets.h"
#include "economy/dialogs/dialog_frame.h"
#include "economy/gameover/coin_collect_sc.h"
#include "engine/anim/tweens.h"
#include "games/g2048/app/geometry_2048.h"
#include "games/g2048/app/number_block_view.h"
#include "services/audio/audio_manager.h"

namespace {
constexpr int REWARD_STEP_SCORE = 256;
constexpr int REWARD_SMALL = 10;
constexpr int REWARD_MAX = 100;
constexpr float BEST_BLOCK_SPACING = 200.0f;
}  // namespace

int DialogOver2048::GetCoinBonus(int score) const {
  if (score == 0) return 0;
  if (score < REWARD_STEP_SCORE) return REWARD_SMALL;
  return std::min(REWARD_MAX, score / REWARD_STEP_SCORE + REWARD_SMALL);
}

std::vector<int> DialogOver2048::BestPowers(const px::g2048::BlockStats& stats, int count) {
  std::vector<int> powers;
  for (const auto& [power, n] : stats.Entries()) powers.push_back(power);
  std::sort(powers.begin(), powers.end(), std::greater<>());
  if (static_cast<int>(powers.size()) > count) powers.resize(static_cast<size_t>(count));
  return powers;
}

void DialogOver2048::OnShow(int score, int best, const px::g2048::BlockStats& stats) {
  statsList = stats;
  if (px::Node* s = bestBlockSection.Get()) s->SetActive(false);
  Begin(score, best);
}

px::Co DialogOver2048::AfterCountStep() {
  if (statsList.Empty()) {
    skipReward_ = true;
    co_await px::WaitUnscaled(0.1f);
    co_return;
  }
  if (px::Node* s = bestBlockSection.Get()) s->SetActive(true);
  std::vector<int> powers = BestPowers(statsList, BEST_BLOCKS);
  px::Node* container = bestBlockContainer.Get();
  float x = -BEST_BLOCK_SPACING * static_cast<float>(powers.size() - 1) / 2;
  for (int power : powers) {
    if (container) {
      // The board's block, boxed at 120 x 120 and shown at 0.6 of its size.
      NumberBlockView& block = MakeNumberBlock(*container, "BestBlock", static_cast<float>(Drop2048Utils::BLOCK_SIZE) - 6);
      px::Node& n = block.node();
      n.SetActive(false);
      n.SetLocalPosition({x, 0});
      block.InitBlock(power);
      block.ShowCount(statsList.Get(power));
      if (auto* count = block.countText.Get()) count->color = ui::Theme::Get().Color("ink");
      AudioManager::Instance().PlayBest();
      co_await px::EndOfFrame();
      n.SetActive(true);
      n.SetSize(BEST_BLOCK_SIZE, BEST_BLOCK_SIZE);
      n.SetLocalScale(0);
      px::DOScale(n, BEST_BLOCK_SCALE, 0.2f).SetEase(px::Ease::OutBack).SetUpdate(true);
      block.ShowGlow();
    }
    x += BEST_BLOCK_SPACING;
    co_await px::WaitUnscaled(BEST_BLOCK_GAP);
  }
  co_await px::WaitUnscaled(0.5f);
}

px::Node& MakeDialogOver2048(px::Node& parent) {
  const ui::Theme& theme = ui::Theme::Get();
  DialogParts f = MakeDialogFrame(parent, "GameOverDialog", {900, 1320});
  auto& dlg = f.root->AddComponent<DialogOver2048>();
  dlg.dialogTransform = f.panel;
  px::Node& panel = *f.panel;
  MakeDialogTitle(panel, "", "G2048_GAME_OVER_TITLE");

  px::Text& scoreLabel = ui::MakeLocalizedLabel(panel, "ScoreLabel", "G2048_SCORE", "body", theme.Color("inkSoft"), {500, 60});
  ui::Place(scoreLabel.node(), {0.5f, 0.5f}, {0, 440});
  px::Text& score = ui::MakeLabel(panel, "Score", "0", "title", theme.Color("ink"), {700, 140}, "number");
  score.fontSize = 120;
  ui::Place(score.node(), {0.5f, 0.5f}, {0, 340});
  dlg.scoreText = &score;
  px::Image& crown = ui::MakePicture(panel, "BestIcon", "Images/items/crown", {70, 70});
  ui::Place(crown.node(), {0.5f, 0.5f}, {-90, 240});
  px::Text& best = ui::MakeLabel(panel, "Best", "0", "heading", theme.Color("accentLip"), {300, 70}, "number");
  best.alignment = px::TextAlign::MiddleLeft;
  ui::Place(best.node(), {0.5f, 0.5f}, {90, 240});
  dlg.bestText = &best;
  px::Image& newBest = ui::MakeSliced(panel, "NewBest", "Images/ui/badge.png", {200, 70});
  newBest.color = theme.Color("danger");
  ui::Place(newBest.node(), {0.5f, 0.5f}, {270, 380});
  newBest.node().SetLocalRotation(-12);
  ui::MakeLocalizedLabel(newBest.node(), "Label", "G2048_NEW_BEST", "small", px::Color::White(), {180, 56});
  dlg.newBestIcon = &newBest.node();

  // The game's best blocks.
  px::Node& blocks = panel.CreateChild("BestBlocks");
  blocks.SetSize(800, 260);
  ui::Place(blocks, {0.5f, 0.5f}, {0, 40});
  px::Image& well = ui::MakeSliced(blocks, "Well", "Images/ui/inset.png", {780, 250});
  well.color = px::Color::White().WithAlpha(0.9f);
  px::Node& container = blocks.CreateChild("Container");
  container.SetSize(760, 200);
  ui::Place(container, {0.5f, 0.5f}, {0, 16});
  dlg.bestBlockSection = &blocks;
  dlg.bestBlockContainer = &container;

  // The reward: its amount, collect, and triple with an ad.
  px::Node& reward = panel.CreateChild("RewardSection");
  reward.SetSize(820, 400);
  ui::Place(reward, {0.5f, 0.5f}, {0, -340});
  px::Image& coin = ui::MakePicture(reward, "CoinIcon", "Images/items/coin", {100, 100});
  ui::Place(coin.node(), {0.5f, 0.5f}, {-100, 120});
  dlg.coinIcon = &coin.node();
  px::Text& amount = ui::MakeLabel(reward, "Reward", "+0", "heading", theme.Color("accentLip"), {360, 90}, "number");
  amount.alignment = px::TextAlign::MiddleLeft;
  ui::Place(amount.node(), {0.5f, 0.5f}, {150, 120});
  dlg.coinRewardText = &amount;
  px::Button& collect = ui::MakeTextButton(reward, "CollectButton", "secondary", {360, 140}, "",
                                           [&dlg] { dlg.OnClickDefaultBonus(); }, "G2048_COLLECT");
  ui::Place(collect.node(), {0.5f, 0.5f}, {-195, -40});
  px::Button& watch = ui::MakeTextButton(reward, "WatchButton", "primary", {360, 140}, "\xC3\x97" "3",
                                         [&dlg] { dlg.OnClickWatch(); });
  ui::Place(watch.node(), {0.5f, 0.5f}, {195, -40});
  if (px::Node* label = watch.node().FindChild("Label")) label->SetAnchoredPosition({40, 0});
  px::Image& video = ui::MakePicture(watch.node(), "AdIcon", "Images/icons/video", {78, 78});
  ui::Place(video.node(), {0, 0.5f}, {80, 4});
  AddShine(watch.node());
  dlg.watchButton = &watch.node();
  dlg.rewardSection = &reward;

  // Restart and home.
  px::Node& buttons = panel.CreateChild("ButtonSection");
  buttons.SetSize(820, 200);
  ui::Place(buttons, {0.5f, 0.5f}, {0, -380});
  dlg.buttonGroup = &buttons.AddComponent<px::CanvasGroup>();
  px::Button& restart = ui::MakeTextButton(buttons, "RestartButton", "primary", {380, 150}, "", [&dlg] { dlg.OnClickRestart(); },
                                           "OPTIONS_RESTART");
  ui::Place(restart.node(), {0.5f, 0.5f}, {-200, 0});
  px::Button& home = ui::MakeTextButton(buttons, "HomeButton", "secondary", {380, 150}, "", [&dlg] { dlg.OnClickHome(); },
                                        "OPTIONS_HOME");
  ui::Place(home.node(), {0.5f, 0.5f}, {200, 0});
  dlg.buttonSection = &buttons;

  dlg.messageDialog = &MakeMessageDialog(*f.root, -700);
  dlg.flyingCoin = MakeFlyingCoin;
  return *f.root;
}
