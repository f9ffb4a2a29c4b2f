#include "games/block/app/dialog_over_1010.h"

#include "app/ui/theme.h"
#include "app/ui/widgets.h"
#include "economy/dialogs/dialog_frame.h"
#include "economy/gameover/coin_collect_sc.h"

int DialogOver1010::GetCoinBonus(int score) const {
  if (score > -SMALL_SCORE && score < SMALL_SCORE) return SMALL_REWARD;
  if (score < MAX_SCORE) return score / SCORE_PER_COIN;
  return MAX_REWARD;
}

px::Node& MakeDialogOver1010(px::Node& parent) {
  const ui::Theme& theme = ui::Theme::Get();
  DialogParts f = MakeDialogFrame(parent, "GameOverDialog", {900, 1080});
  auto& dlg = f.root->AddComponent<DialogOver1010>();
  dlg.dialogTransform = f.panel;
  px::Node& panel = *f.panel;
  MakeDialogTitle(panel, "", "B1010_GAME_OVER");

  px::Text& scoreLabel = ui::MakeLocalizedLabel(panel, "ScoreLabel", "B1010_SCORE", "body", theme.Color("inkSoft"), {500, 60});
  ui::Place(scoreLabel.node(), {0.5f, 0.5f}, {0, 350});
  px::Text& score = ui::MakeLabel(panel, "Score", "0", "title", theme.Color("ink"), {700, 150}, "number");
  score.fontSize = 130;
  ui::Place(score.node(), {0.5f, 0.5f}, {0, 240});
  dlg.scoreText = &score;
  px::Image& crown = ui::MakePicture(panel, "BestIcon", "Images/items/crown", {70, 70});
  ui::Place(crown.node(), {0.5f, 0.5f}, {-70, 120});
  px::Text& best = ui::MakeLabel(panel, "Best", "0", "heading", theme.Color("accentLip"), {300, 70}, "number");
  best.alignment = px::TextAlign::MiddleLeft;
  ui::Place(best.node(), {0.5f, 0.5f}, {145, 120});
  dlg.bestText = &best;
  px::Image& newBest = ui::MakeSliced(panel, "NewBest", "Images/ui/badge.png", {220, 74});
  newBest.color = theme.Color("danger");
  ui::Place(newBest.node(), {0.5f, 0.5f}, {280, 290});
  newBest.node().SetLocalRotation(-12);
  ui::MakeLocalizedLabel(newBest.node(), "Label", "B1010_NEW_BEST", "small", px::Color::White(), {200, 60});
  dlg.newBestIcon = &newBest.node();

  // The reward: its amount, collect, and triple with an ad.
  px::Node& reward = panel.CreateChild("RewardSection");
  reward.SetSize(820, 420);
  ui::Place(reward, {0.5f, 0.5f}, {0, -240});
  px::Image& well = ui::MakeSliced(reward, "Well", "Images/ui/inset.png", {780, 180});
  well.color = theme.Color("surfaceAlt");
  ui::Place(well.node(), {0.5f, 0.5f}, {0, 100});
  px::Image& coin = ui::MakePicture(reward, "CoinIcon", "Images/items/coin", {110, 110});
  ui::Place(coin.node(), {0.5f, 0.5f}, {-100, 100});
  dlg.coinIcon = &coin.node();
  px::Text& amount = ui::MakeLabel(reward, "Reward", "+0", "heading", theme.Color("accentLip"), {360, 90}, "number");
  amount.alignment = px::TextAlign::MiddleLeft;
  ui::Place(amount.node(), {0.5f, 0.5f}, {150, 100});
  dlg.coinRewardText = &amount;
  px::Button& collect = ui::MakeTextButton(reward, "CollectButton", "secondary", {360, 140}, "",
                                           [&dlg] { dlg.OnClickDefaultBonus(); }, "B1010_COLLECT");
  ui::Place(collect.node(), {0.5f, 0.5f}, {-195, -90});
  px::Button& watch = ui::MakeTextButton(reward, "WatchButton", "primary", {360, 140}, "\xC3\x97" "3",
                                         [&dlg] { dlg.OnClickWatch(); });
  ui::Place(watch.node(), {0.5f, 0.5f}, {195, -90});
  if (px::Node* label = watch.node().FindChild("Label")) label->SetAnchoredPosition({40, 0});
  px::Image& video = ui::MakePicture(watch.node(), "AdIcon", "Images/icons/video", {78, 78});
  ui::Place(video.node(), {0, 0.5f}, {80, 4});
  AddShine(watch.node());
  dlg.watchButton = &watch.node();
  dlg.rewardSection = &reward;

  // Restart and home.
  px::Node& buttons = panel.CreateChild("ButtonSection");
  buttons.SetSize(820, 200);
  ui::Place(buttons, {0.5f, 0.5f}, {0, -320});
  dlg.buttonGroup = &buttons.AddComponent<px::CanvasGroup>();
  px::Button& restart = ui::MakeTextButton(buttons, "RestartButton", "primary", {380, 150}, "",
                                           [&dlg] { dlg.OnClickRestart(); }, "OPTIONS_RESTART");
  ui::Place(restart.node(), {0.5f, 0.5f}, {-200, 0});
  px::Button& home = ui::MakeTextButton(buttons, "HomeButton", "secondary", {380, 150}, "",
                                        [&dlg] { dlg.OnClickHome(); }, "OPTIONS_HOME");
  ui::Place(home.node(), {0.5f, 0.5f}, {200, 0});
  dlg.buttonSection = &buttons;

  dlg.messageDialog = &MakeMessageDialog(*f.root, -700);
  dlg.flyingCoin = MakeFlyingCoin;
  return *f.root;
}
