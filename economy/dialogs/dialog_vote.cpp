#include "economy/dialogs/dialog_vote.h"

#include "app/ui/theme.h"
#include "app/ui/widgets.h"
#include "economy/dialogs/dialog_frame.h"
#include "engine/scene/app.h"
#include "services/audio/audio_manager.h"
#include "services/haptics/haptics.h"

void DialogVote::Awake() {
  if (px::Node* p = panel.Get()) SlideInFromBelow(*p, {0, 80}, 0.5f);
  if (px::Node* b = rateButton.Get()) StartShine(*b, -440, 400, -380, 460, 1.0f, 0.8f, 0.5f);
}

void DialogVote::OnClickVote() {
  CommonUtils::GoToStore();
  OnClickClose();
}

void DialogVote::OnClickClose() {
  AudioManager::Instance().PlayClick();
  app().Destroy(node());
}

px::Node& MakeDialogVote(px::Node& parent) {
  const ui::Theme& theme = ui::Theme::Get();
  DialogParts f = MakeDialogFrame(parent, "VoteDialog", {860, 820});
  auto& dlg = f.root->AddComponent<DialogVote>();
  dlg.panel = f.panel;
  MakeDialogTitle(*f.panel, "", "DIALOG_RATE_TITLE");
  MakeCloseButton(*f.panel, [&dlg] { dlg.OnClickClose(); });
  for (int i = 0; i < 5; ++i) {
    px::Image& star = ui::MakePicture(*f.panel, "Star" + std::to_string(i + 1), "Images/items/star", {120, 120});
    ui::Place(star.node(), {0.5f, 0.5f}, {static_cast<float>(i - 2) * 130.0f, 140 + (i == 2 ? 20.0f : 0.0f)});
  }
  px::Text& text = ui::MakeLocalizedLabel(*f.panel, "Text", "DIALOG_RATE_TEXT", "body", theme.Color("ink"), {720, 160}, "regular");
  ui::Place(text.node(), {0.5f, 0.5f}, {0, -40});
  px::Button& rate = ui::MakeTextButton(*f.panel, "RateButton", "primary", {520, 140}, "", [&dlg] { dlg.OnClickVote(); }, "DIALOG_RATE");
  ui::Place(rate.node(), {0.5f, 0}, {0, 110});
  AddShine(rate.node());
  dlg.rateButton = &rate.node();
  return *f.root;
}
