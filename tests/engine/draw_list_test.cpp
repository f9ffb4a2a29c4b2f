// The draw list: drawing order, opacity groups, masks and what inactive nodes leave out.
#include <gtest/gtest.h>

#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/headless/harness.h"

using namespace px;

namespace {

TEST(DrawList, FollowsTreeOrderWithGroupsAndMasks) {
  Harness h;
  Node& canvas = h.app().CreateNode("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<CanvasScaler>();
  Node& bg = canvas.CreateChild("Bg");
  bg.AddComponent<Image>().color = Color::Red();
  Node& panel = canvas.CreateChild("Panel");
  panel.AddComponent<CanvasGroup>().alpha = 0.5f;
  auto& maskImage = panel.AddComponent<Image>();
  maskImage.shape = ShapeKind::RoundedRect;
  maskImage.radius = 20;
  panel.AddComponent<Mask>().showMaskGraphic = false;
  Node& label = panel.CreateChild("Label");
  label.AddComponent<Text>().SetText("Level 3");
  Node& hidden = canvas.CreateChild("Hidden");
  hidden.AddComponent<Image>();
  hidden.SetActive(false);

  // An overlay canvas with a higher order draws after the scene even though it came first.
  Node& overlay = h.app().CreateNode("Overlay");
  overlay.AddComponent<Canvas>().sortingOrder = 10;
  overlay.AddComponent<Image>().color = Color::Black();
  overlay.SetSiblingIndex(0);

  h.Step();
  const auto& cmds = h.drawList().Commands();
  ASSERT_EQ(cmds.size(), 5u);
  EXPECT_EQ(std::get<QuadCmd>(cmds[0]).color, Color::Red());
  const auto& push = std::get<MaskCmd>(cmds[1]);
  EXPECT_TRUE(push.push);
  EXPECT_EQ(push.shape.shape, ShapeKind::RoundedRect);
  const auto& text = std::get<TextCmd>(cmds[2]);
  EXPECT_EQ(text.text, "Level 3");
  EXPECT_FLOAT_EQ(text.color.a, 0.5f);
  EXPECT_FALSE(std::get<MaskCmd>(cmds[3]).push);
  EXPECT_EQ(std::get<QuadCmd>(cmds[4]).color, Color::Black());
  EXPECT_EQ(h.drawList().FindText("Level"), &text);
}

TEST(DrawList, FilledImagesCarryTheirFillAndEmptyOnesDrawNothing) {
  Harness h;
  Node& n = h.app().CreateNode("Bar");
  auto& img = n.AddComponent<Image>();
  img.type = ImageType::Filled;
  img.fillMethod = FillMethod::Radial360;
  img.fillAmount = 0.25f;
  h.Step();
  ASSERT_EQ(h.drawList().CountQuads(), 1);
  EXPECT_FLOAT_EQ(std::get<QuadCmd>(h.drawList().Commands()[0]).fillAmount, 0.25f);
  img.fillAmount = 0;
  h.Step();
  EXPECT_EQ(h.drawList().CountQuads(), 0);
}

}  // namespace
