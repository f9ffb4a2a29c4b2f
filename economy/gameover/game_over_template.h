// The template of a score game's game-over dialog, built the same way for every game: the panel
// with its title, the score with its label, the best with its crown and the new-best badge, the
// reward section (coin, amount, collect, and ×3 with an ad), the restart and home buttons, and
// the message toast. Each game gives its texts and the places that fit its panel, may add its own
// section between the best and the reward (the 2048 dialog's best blocks), and names its
// GameOverDialog subclass, which is attached to the root first as every dialog's is.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "economy/dialogs/dialog_frame.h"
#include "economy/gameover/game_over_dialog.h"

// What differs from game to game; positions are from the panel's centre (or the reward
// section's, for the parts inside it).
struct GameOverLook {
  px::Vec2 panelSize{};
  // Locale keys of the title, the score's label, the new-best badge and the collect button.
  std::string titleKey{}, scoreKey{}, newBestKey{}, collectKey{};

  float scoreLabelY = 0;
  px::Vec2 scoreSize{700, 140};
  int scoreFontSize = 120;
  float scoreY = 0;
  px::Vec2 crownAt{}, bestAt{};
  px::Vec2 newBestSize{}, newBestLabelSize{}, newBestAt{};

  px::Vec2 rewardSize{820, 400};
  float rewardY = 0;
  // A well behind the coin and amount, when the game has one (its height and theme colour).
  std::optional<float> rewardWellHeight{};
  std::string rewardWellColor{};
  float coinSize = 100;
  float rewardRowY = 0;      // the coin and the amount
  float rewardButtonsY = 0;  // collect and watch

  float buttonsY = 0;  // restart and home
  float messageY = 0;  // the toast
};

// The parts above the reward: title, score, best and the new-best badge.
void MakeGameOverScore(px::Node& panel, GameOverDialog& dlg, const GameOverLook& look);
// The reward, the restart and home buttons, the toast and the flying coin.
void MakeGameOverReward(DialogParts f, GameOverDialog& dlg, const GameOverLook& look);

// The whole template: "GameOverDialog" with a `Dialog` (a GameOverDialog) on its root, and
// `between` (when set) building the game's own section after the best.
template <class Dialog>
px::Node& MakeGameOverDialog(px::Node& parent, const GameOverLook& look,
                             const std::function<void(px::Node& panel, Dialog& dlg)>& between = {}) {
  DialogParts f = MakeDialogFrame(parent, "GameOverDialog", look.panelSize);
  auto& dlg = f.root->AddComponent<Dialog>();
  dlg.dialogTransform = f.panel;
  MakeGameOverScore(*f.panel, dlg, look);
  if (between) between(*f.panel, dlg);
  MakeGameOverReward(f, dlg, look);
  return *f.root;
}
