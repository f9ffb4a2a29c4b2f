#include "economy/dialogs/dialog_guide_done.h"

#include "app/ui/theme.h"
#include "app/ui/widgets.h"
#include "services/audio/audio_manager.h"

void GuideDoneDialog::Awake() {
  if (px::Node* p = dialogTransform.Get()) SlideInFromBelow(*p, {0, PANEL_Y}, 0.5f);
  if (px::Node* b = btnPlay.Get()) StartShine(*b, -420, 460, -360, 520, 1.0f, 0.6f, 0.5f);
}

void GuideDoneDialog::OnClickPlay() {
  AudioManager::Instance().PlayClick();
  StartFirstGame();
}

void MakeGuideDoneParts(DialogParts f, GuideDoneDialog& dlg, const std::string& titleKey, const std::string& descKey) {
  const ui::Theme& theme = ui::Theme::Get();
  dlg.dialogTransform = f.panel;
  MakeDialogTitle(*f.panel, "", titleKey);
  px::Image& crown = ui::MakePicture(*f.panel, "Crown", "Images/items/crown", {200, 200});
  ui::Place(crown.node(), {0.5f, 0.5f}, {0, 140});
  px::Text& desc =
      ui::MakeLocalizedLabel(*f.panel, "Description", descKey, "body", theme.Color("inkSoft"), {720, 120}, "regular");
  ui::Place(desc.node(), {0.5f, 0.5f}, {0, -40});
  px::Button& play = ui::MakeTextButton(*f.panel, "PlayButton", "primary", {480, 150}, "", [&dlg] { dlg.OnClickPlay(); },
                                        "MENU_PLAY");
  ui::Place(play.node(), {0.5f, 0.5f}, {0, -230});
  AddShine(play.node());
  dlg.btnPlay = &play.node();
}
