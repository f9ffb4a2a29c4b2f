#include "games/g2048/app/number_block_view.h"

#include "app/ui/widgets.h"
#include "games/g2048/core/config.h"
#include "games/g2048/core/number_block.h"

namespace {
constexpr float kPictureSize = 176.0f;
const char* kBackgrounds[2] = {"Images/game_2048/block", "Images/game_2048/block_fancy"};
}  // namespace

void NumberBlockView::InitBlock(int power) {
  power_ = power;
  px::g2048::NumberBlockLook look = px::g2048::GetNumberBlockLook(power);
  px::g2048::BlockColor c = px::g2048::Drop2048Utils::GetColorByPower(power);
  if (auto* bg = background.Get()) {
    bg->SetSprite(kBackgrounds[look.bgSprite == 1 ? 1 : 0]);
    bg->color = {c.r, c.g, c.b, c.a};
  }
  if (auto* s = star.Get()) s->node().SetActive(look.showStar);
  if (auto* t = numberText.Get()) {
    t->SetText(look.text);
    float scale = node().Size().x / kPictureSize;
    t->fontSize = static_cast<float>(look.fontSize) * scale;
    t->node().SetAnchoredPosition({0, look.textOffsetY * scale});
  }
}

NumberBlockView& MakeNumberBlock(px::Node& parent, std::string name, float size) {
  px::Node& n = parent.CreateChild(std::move(name));
  n.SetSize(size, size);
  auto& view = n.AddComponent<NumberBlockView>();
  px::Image& bg = ui::MakePicture(n, "Background", kBackgrounds[0], {size, size});
  view.background = &bg;
  px::Image& star = ui::MakePicture(n, "Star", "Images/game_2048/star", {size * 0.32f, size * 0.32f});
  ui::Place(star.node(), {0.5f, 1}, {0, -size * 0.06f}, {0.5f, 1});
  view.star = &star;
  px::Text& text = ui::MakeLabel(n, "Number", "2", "number", px::Color::White(), {size * 0.92f, size * 0.8f}, "number");
  text.outlineColor = px::Color(0, 0, 0, 0.25f);
  text.outlineWidth = 3;
  text.wrap = false;
  view.numberText = &text;
  view.InitBlock(1);
  return view;
}
