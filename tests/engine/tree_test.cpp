// The node tree: child order, finding, reparenting and the rect transform's geometry.
#include <gtest/gtest.h>

#include "platform/headless/harness.h"

using namespace px;

namespace {

void ExpectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST(Tree, SiblingOrderFindAndPaths) {
  Harness h;
  Node& root = h.app().CreateNode("Canvas");
  Node& a = root.CreateChild("A");
  Node& b = root.CreateChild("B");
  Node& mask = b.CreateChild("Mask");
  Node& line = mask.CreateChild("Line1");
  EXPECT_EQ(a.SiblingIndex(), 0);
  EXPECT_EQ(b.SiblingIndex(), 1);
  b.SetAsFirstSibling();
  EXPECT_EQ(root.Child(0), &b);
  a.SetSiblingIndex(99);  // clamped to the end
  EXPECT_EQ(a.SiblingIndex(), 1);
  EXPECT_EQ(root.Find("B/Mask/Line1"), &line);
  EXPECT_EQ(root.Find("B/Nope"), nullptr);
  EXPECT_EQ(h.app().Find("Canvas/B/Mask"), &mask);
  EXPECT_EQ(root.FindDeep("Line1"), &line);
  EXPECT_EQ(line.Path(), "Canvas/B/Mask/Line1");
}

TEST(Tree, ReparentingRefusesCyclesAndCanKeepTheWorldPlacement) {
  Harness h;
  Node& root = h.app().CreateNode("Root");
  Node& a = root.CreateChild("A");
  a.SetAnchoredPosition({100, 0});
  a.SetLocalScale(2.0f);
  a.SetLocalRotation(90);
  Node& b = root.CreateChild("B");
  b.SetAnchoredPosition({10, 20});
  Vec2 before = b.Position();
  b.SetParent(&a, true);
  ExpectNear(b.Position(), before);
  EXPECT_NEAR(b.Rotation(), 0.0f, 1e-4f);
  EXPECT_NEAR(b.LossyScale().x, 1.0f, 1e-4f);
  root.SetParent(&b);  // a node cannot go under its own descendant
  EXPECT_EQ(root.Parent(), nullptr);
  EXPECT_TRUE(h.log().Contains("SetParent refused"));
  b.SetParent(nullptr);
  EXPECT_EQ(b.Parent(), nullptr);
  EXPECT_EQ(h.app().FindRoot("B"), &b);
}

struct AnchorCase {
  Vec2 anchorMin, anchorMax, pivot, anchored, size;
  Vec2 expectPosition;  // world position of the pivot; parent 1000 x 500 centred at the origin
  Vec2 expectSize;
};

TEST(Tree, RectTransformPlacesThePivotFromAnchorsAndPivot) {
  const AnchorCase cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {0, 0}, {100, 50}},
      {{0, 1}, {0, 1}, {0, 1}, {10, -10}, {100, 50}, {-490, 240}, {100, 50}},        // top-left
      {{1, 0}, {1, 0}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {500, -250}, {100, 50}},      // bottom-right
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1000, 500}},            // stretched
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-40, 80}, {0, -230}, {960, 80}},          // bottom bar
  };
  for (const auto& c : cases) {
    Harness h;
    Node& parent = h.app().CreateNode("P");
    parent.SetSize(1000, 500);
    Node& n = parent.CreateChild("N");
    n.SetAnchors(c.anchorMin, c.anchorMax);
    n.SetPivot(c.pivot);
    n.SetAnchoredPosition(c.anchored);
    n.SetSizeDelta(c.size);
    ExpectNear(n.Position(), c.expectPosition);
    ExpectNear(n.Size(), c.expectSize);
  }
}

TEST(Tree, WorldConversionsFollowScaleAndRotation) {
  Harness h;
  Node& p = h.app().CreateNode("P");
  p.SetAnchoredPosition({100, 100});
  p.SetLocalRotation(90);
  p.SetLocalScale(2);
  Node& c = p.CreateChild("C");
  c.SetAnchoredPosition({10, 0});
  ExpectNear(c.Position(), {100, 120});  // 10 units along the turned x axis, doubled
  ExpectNear(p.InverseTransformPoint(c.Position()), {10, 0});
  c.SetPosition({0, 0});
  ExpectNear(c.Position(), {0, 0});
  EXPECT_TRUE(c.ContainsWorldPoint({0, 0}));
}

}  // namespace
