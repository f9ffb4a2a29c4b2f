#include "economy/dialogs/dialog_language.h"

#include "app/ui/theme.h"
#include "app/ui/widgets.h"
#include "economy/dialogs/dialog_frame.h"
#include "engine/scene/app.h"
#include "services/audio/audio_manager.h"
#include "services/localization/language_config.h"
#include "services/localization/language_manager.h"

void DialogLanguage::Awake() {
  if (px::Node* p = panel.Get()) SlideInFromBelow(*p, {0, 0}, 0.5f);
}

void DialogLanguage::OnChoose(const std::string& code) {
  AudioManager::Instance().PlayClick();
  LanguageManager::Instance().ChangeLanguage(code);
  app().Destroy(node());
}

void DialogLanguage::OnClickClose() {
  AudioManager::Instance().PlayClick();
  app().Destroy(node());
}

px::Node& MakeDialogLanguage(px::Node& parent) {
  const auto& languages = LanguageConfig::LAN_LIST();
  float rows = static_cast<float>((languages.size() + 1) / 2);
  DialogParts f = MakeDialogFrame(parent, "LanguageDialog", {900, 330 + rows * 150});
  auto& dlg = f.root->AddComponent<DialogLanguage>();
  dlg.panel = f.panel;
  MakeDialogTitle(*f.panel, "", "MENU_LANGUAGE");
  MakeCloseButton(*f.panel, [&dlg] { dlg.OnClickClose(); });
  std::string current = LanguageManager::Instance().GetCurrentLanguage();
  for (size_t i = 0; i < languages.size(); ++i) {
    std::string code(languages[i].code);
    bool chosen = code == current;
    px::Button& b = ui::MakeTextButton(*f.panel, "Lang_" + code, chosen ? "primary" : "secondary", {380, 120},
                                       std::string(languages[i].name), [&dlg, code] { dlg.OnChoose(code); });
    float x = (i % 2 == 0) ? -200.0f : 200.0f;
    float y = (rows - 1) * 75.0f - static_cast<float>(i / 2) * 150.0f - 50;
    ui::Place(b.node(), {0.5f, 0.5f}, {x, y});
    // Each name is shaped in its own language.
    if (px::Node* label = b.node().FindChild("Label")) label->GetComponent<px::Text>()->language = code;
  }
  return *f.root;
}
