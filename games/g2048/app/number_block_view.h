// NumberBlock (the view): one 2048 value drawn as a coloured block with its number, as Drop 2048,
// the menu hub and the dialogs show it. Build one with MakeNumberBlock; InitBlock shows a power.
#pragma once

#include "engine/scene/component.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class NumberBlockView : public px::Component {
 public:
  px::Ref<px::Image> background;
  px::Ref<px::Image> star;
  px::Ref<px::Text> numberText;

  // Shows 2^power with its colour, background picture, star and text size.
  void InitBlock(int power);
  int Power() const { return power_; }

 private:
  int power_ = 1;
};

// A block view of `size` units under `parent` (the block pictures are 176 units wide).
NumberBlockView& MakeNumberBlock(px::Node& parent, std::string name, float size = 176.0f);
