#include "games/g2048/app/dialog_revive_2048.h"

#include "app/ui/theme.h"
#include "app/ui/widgets.h"
#include "economy/dialogs/dialog_frame.h"
#include "engine/ui/canvas.h"
#include "games/g2048/app/dialog_2048_parts.h"

px::Node& MakeDialogRevive2048(px::Node& parent) {
  const ui::Theme& theme = ui::Theme::Get();
  DialogParts f = MakeDialogFrame(parent, "ReviveDialog", {860, 880});
  auto& dlg = f.root->AddComponent<DialogRevive2048>();
  dlg.notEnoughCoinsText = "Not enough coins...";
  dlg.dialogTransform = f.panel;
  MakeDialogTitle(*f.panel, "", "G2048_REVIVE_TITLE");

  // The countdown ring with its number.
  px::Image& track = ui::MakePicture(*f.panel, "RingTrack", "Images/ui/ring_track", {260, 260});
  ui::Place(track.node(), {0.5f, 0.5f}, {0, 180});
  px::Image& fill = ui::MakePicture(track.node(), "RingFill", "Images/ui/ring_fill", {260, 260});
  fill.type = px::ImageType::Filled;
  fill.fillMethod = px::FillMethod::Radial360;
  fill.fillOrigin = 2;
  fill.fillClockwise = false;
  fill.color = theme.Color("accent");
  dlg.progressImage = &fill;
  px::Text& count = ui::MakeLabel(track.node(), "CountDown", "8", "title", theme.Color("ink"), {200, 140}, "number");
  count.fontSize = 110;
  dlg.countDownText = &count;

  px::Text& desc = ui::MakeLocalizedLabel(*f.panel, "Description", "G2048_REVIVE_DESC", "body", theme.Color("inkSoft"),
                                          {720, 110}, "regular");
  ui::Place(desc.node(), {0.5f, 0.5f}, {0, -35});

  px::Button& coin = ui::MakeTextButton(*f.panel, "UseCoinButton", "primary", {360, 150}, "", [&dlg] { dlg.OnClickUseCoin(); });
  ui::Place(coin.node(), {0.5f, 0.5f}, {-190, -225});
  dlg.revivePrice = &AddPriceToButton(coin.node());
  dlg.btnUseCoin = &coin.node();

  px::Button& watch = ui::MakeTextButton(*f.panel, "WatchButton", "secondary", {360, 150}, "", [&dlg] { dlg.OnClickWatch(); },
                                         "DIALOG_WATCH");
  ui::Place(watch.node(), {0.5f, 0.5f}, {190, -225});
  AddVideoIconToButton(watch.node());
  dlg.btnWatch = &watch.node();

  px::Button& giveUp = ui::MakeTextButton(*f.panel, "GiveUpButton", "danger", {400, 120}, "", [&dlg] { dlg.OnGiveUp(); },
                                          "G2048_GIVE_UP");
  // Below the panel, on the backdrop: the panel has no empty band while it is hidden.
  ui::Place(giveUp.node(), {0.5f, 0.5f}, {0, -560});
  giveUp.node().AddComponent<px::CanvasGroup>();
  dlg.btnGiveUp = &giveUp.node();

  dlg.messageDialog = &MakeMessageDialog(*f.root, -740);
  return *f.root;
}
