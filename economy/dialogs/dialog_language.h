// DialogLanguage: the list of languages; choosing one changes every label at once.
#pragma once

#include "engine/scene/component.h"

class DialogLanguage : public px::Component {
 public:
  px::Ref<px::Node> panel;
  void OnChoose(const std::string& code);
  void OnClickClose();

 protected:
  void Awake() override;
};

px::Node& MakeDialogLanguage(px::Node& parent);
