#include "games/g2048/app/dialog_guide_done_2048.h"

#include "app/core/scene_controller.h"
#include "app/ui/theme.h"
#include "app/ui/widgets.h"
#include "economy/dialogs/dialog_frame.h"
#include "engine/scene/app.h"
#include "games/g2048/store/data_2048_utils.h"
#include "services/audio/audio_manager.h"
#include "games/g2048/app/geometry_2048.h"

void DialogGuideDone2048::Awake() {
  if (px::Node* p = dialogTransform.Get()) SlideInFromBelow(*p, {0, PANEL_Y}, 0.5f);
  if (px::Node* b = btnPlay.Get()) StartShine(*b, -420, 460, -360, 520, 1.0f, 0.6f, 0.5f);
}

void DialogGuideDone2048::OnClickPlay() {
  AudioManager::Instance().PlayClick();
  if (gameName == DataDrop2048Utils::Get().GameName()) {
    DataDrop2048Utils::Get().SetGuideComplete(true);
    SceneController::GotoGameDrop2048(false);
  } else if (gameName == DataShootUtils::Get().GameName()) {
    DataShootUtils::Get().SetGuideComplete(true);
    SceneController::GotoGameShoot2048(false);
  }
}

px::Node& MakeDialogGuideDone2048(px::Node& parent) {
  const ui::Theme& theme = ui::Theme::Get();
  DialogParts f = MakeDialogFrame(parent, "GuideDoneDialog", {860, 800});
  auto& dlg = f.root->AddComponent<DialogGuideDone2048>();
  dlg.dialogTransform = f.panel;
  MakeDialogTitle(*f.panel, "", "G2048_GUIDE_DONE_TITLE");
  px::Image& crown = ui::MakePicture(*f.panel, "Crown", "Images/items/crown", {200, 200});
  ui::Place(crown.node(), {0.5f, 0.5f}, {0, 140});
  px::Text& desc = ui::MakeLocalizedLabel(*f.panel, "Description", "G2048_GUIDE_DONE_DESC", "body", theme.Color("inkSoft"),
                                          {720, 120}, "regular");
  ui::Place(desc.node(), {0.5f, 0.5f}, {0, -40});
  px::Button& play = ui::MakeTextButton(*f.panel, "PlayButton", "primary", {480, 150}, "", [&dlg] { dlg.OnClickPlay(); },
                                        "MENU_PLAY");
  ui::Place(play.node(), {0.5f, 0.5f}, {0, -230});
  AddShine(play.node());
  dlg.btnPlay = &play.node();
  return *f.root;
}
