#include "games/merge7/app/dialog_merged_revive.h"

#include "app/ui/theme.h"
#include "app/ui/widgets.h"
#include "economy/dialogs/dialog_frame.h"
#include "engine/ui/canvas.h"
#include "games/merge7/app/merged_ui_parts.h"

void DialogMergedRevive::Awake() {
  isReviving = false;
  if (px::Node* p = dialogTransform.Get()) SlideInFromBelow(*p, {0, PANEL_Y}, SLIDE_TIME);
}

px::Node& MakeDialogMergedRevive(px::Node& parent) {
  const ui::Theme& theme = ui::Theme::Get();
  DialogParts f = MakeDialogFrame(parent, "ReviveDialog", {860, 1060});
  auto& dlg = f.root->AddComponent<DialogMergedRevive>();
  dlg.dialogTransform = f.panel;
  MakeDialogTitle(*f.panel, "", "M7_REVIVE_TITLE");

  // The countdown ring with its number.
  px::Image& track = ui::MakePicture(*f.panel, "RingTrack", "Images/ui/ring_track", {260, 260});
  ui::Place(track.node(), {0.5f, 0.5f}, {0, 230});
  px::Image& fill = ui::MakePicture(track.node(), "RingFill", "Images/ui/ring_fill", {260, 260});
  fill.type = px::ImageType::Filled;
  fill.fillMethod = px::FillMethod::Radial360;
  fill.fillOrigin = 2;
  fill.fillClockwise = false;
  fill.color = theme.Color("brand");
  dlg.progressImage = &fill;
  px::Text& count = ui::MakeLabel(track.node(), "CountDown", "8", "title", theme.Color("ink"), {200, 140}, "number");
  count.fontSize = 110;
  dlg.countDownText = &count;

  px::Text& desc = ui::MakeLocalizedLabel(*f.panel, "Description", "M7_REVIVE_DESC", "body", theme.Color("inkSoft"),
                                          {720, 110}, "regular");
  ui::Place(desc.node(), {0.5f, 0.5f}, {0, 20});

  px::Button& coin = ui::MakeTextButton(*f.panel, "UseCoinButton", "primary", {360, 150}, "", [&dlg] { dlg.OnClickUseCoin(); });
  ui::Place(coin.node(), {0.5f, 0.5f}, {-190, -150});
  dlg.revivePrice = &mergedui::AddPriceToButton(coin.node());
  dlg.btnUseCoin = &coin.node();

  px::Button& watch = ui::MakeTextButton(*f.panel, "WatchButton", "secondary", {360, 150}, "", [&dlg] { dlg.OnClickWatch(); },
                                         "DIALOG_WATCH");
  ui::Place(watch.node(), {0.5f, 0.5f}, {190, -150});
  mergedui::AddVideoIconToButton(watch.node());
  dlg.btnWatch = &watch.node();

  px::Button& giveUp = ui::MakeTextButton(*f.panel, "GiveUpButton", "danger", {400, 120}, "", [&dlg] { dlg.OnGiveUp(); },
                                          "M7_GIVE_UP");
  ui::Place(giveUp.node(), {0.5f, 0.5f}, {0, -340});
  giveUp.node().AddComponent<px::CanvasGroup>();
  dlg.btnGiveUp = &giveUp.node();

  dlg.messageDialog = &MakeMessageDialog(*f.root, -640);
  return *f.root;
}
