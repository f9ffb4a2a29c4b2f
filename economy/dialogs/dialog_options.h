// DialogOptions: the options and pause menu of the games: sound, vibrate, language, rate, restart,
// home and close.
#pragma once

#include "app/core/game_callback.h"
#include "engine/scene/component.h"
#include "engine/ui/image.h"

class DialogOptions : public px::Component {
 public:
  IGameCallback* dialogCb = nullptr;
  px::Ref<px::Node> panel;
  px::Ref<px::Node> soundBtn;
  px::Ref<px::Image> vibrateIcon;
  px::Ref<px::Node> dialogLayer;  // where the language choice opens

  void SetGameCallBack(IGameCallback* cb) { dialogCb = cb; }
  void OnClickSound();
  void OnClickVibrate();
  void OnClickVote();
  void OnClickRestart();
  void OnClickHome();
  void OnClickClose();
  void OnClickLanguage();

 protected:
  void Awake() override;

 private:
  void UpdateIcons();
};

px::Node& MakeDialogOptions(px::Node& parent);
