#include "games/merge7/app/dialog_guide_done_merged.h"

#include "app/core/game_config.h"
#include "app/core/scene_controller.h"
#include "app/ui/theme.h"
#include "app/ui/widgets.h"
#include "economy/dialogs/dialog_frame.h"
#include "games/merge7/store/data_merged_utils.h"
#include "services/audio/audio_manager.h"

void DialogGuideDoneMerged::Awake() {
  if (px::Node* p = dialogTransform.Get()) SlideInFromBelow(*p, {0, PANEL_Y}, 0.5f);
  if (px::Node* b = btnPlay.Get()) StartShine(*b, -420, 460, -360, 520, 1.0f, 0.6f, 0.5f);
}

void DialogGuideDoneMerged::OnClickPlay() {
  AudioManager::Instance().PlayClick();
  if (gameName != GameConfig::GAME_MERGED) return;
  DataMergedUtils::SetGuideComplete(true);
  SceneController::GotoGameMerged(false);
}

px::Node& MakeDialogGuideDoneMerged(px::Node& parent) {
  const ui::Theme& theme = ui::Theme::Get();
  DialogParts f = MakeDialogFrame(parent, "GuideDoneDialog", {860, 800});
  auto& dlg = f.root->AddComponent<DialogGuideDoneMerged>();
  dlg.dialogTransform = f.panel;
  MakeDialogTitle(*f.panel, "", "M7_GUIDE_DONE_TITLE");
  px::Image& crown = ui::MakePicture(*f.panel, "Crown", "Images/items/crown", {200, 200});
  ui::Place(crown.node(), {0.5f, 0.5f}, {0, 140});
  px::Text& desc = ui::MakeLocalizedLabel(*f.panel, "Description", "M7_GUIDE_DONE_DESC", "body", theme.Color("inkSoft"),
                                          {720, 120}, "regular");
  ui::Place(desc.node(), {0.5f, 0.5f}, {0, -40});
  px::Button& play = ui::MakeTextButton(*f.panel, "PlayButton", "primary", {480, 150}, "", [&dlg] { dlg.OnClickPlay(); },
                                        "MENU_PLAY");
  ui::Place(play.node(), {0.5f, 0.5f}, {0, -230});
  AddShine(play.node());
  dlg.btnPlay = &play.node();
  return *f.root;
}
