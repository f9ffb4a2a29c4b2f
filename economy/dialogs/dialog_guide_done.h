// GuideDoneDialog: closes a game's guided first play: a crown, the game's words, and a play
// button that marks the guide done and starts the first real game. The panel rises from below
// the screen. Each game's subclass starts its game; MakeGuideDoneDialog builds the template.
#pragma once

#include <string>

#include "economy/dialogs/dialog_frame.h"
#include "engine/scene/component.h"

class GuideDoneDialog : public px::Component {
 public:
  static constexpr float PANEL_Y = 80.0f;

  px::Ref<px::Node> dialogTransform;
  px::Ref<px::Node> btnPlay;
  // The game name of the game table whose guide ended ("Drop_2048", "Merged", ...).
  std::string gameName;

  void SetGame(std::string name) { gameName = std::move(name); }
  void OnClickPlay();

 protected:
  void Awake() override;
  // Marks the guide of `gameName` done and goes to its first real game.
  virtual void StartFirstGame() = 0;
};

// Everything below the frame, on a dialog already attached to its root; the keys are the
// locale keys of the title and the description.
void MakeGuideDoneParts(DialogParts f, GuideDoneDialog& dlg, const std::string& titleKey, const std::string& descKey);

// The whole template: "GuideDoneDialog" with a `Dialog` (a GuideDoneDialog) on its root.
template <class Dialog>
px::Node& MakeGuideDoneDialog(px::Node& parent, const std::string& titleKey, const std::string& descKey) {
  DialogParts f = MakeDialogFrame(parent, "GuideDoneDialog", {860, 800});
  auto& dlg = f.root->AddComponent<Dialog>();
  MakeGuideDoneParts(f, dlg, titleKey, descKey);
  return *f.root;
}
