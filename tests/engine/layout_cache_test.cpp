// The nodes' cached layout (size, anchor point, local matrix) against the same geometry worked
// out from scratch: after every kind of change, seen from near and far in the tree, and over
// long random runs of changes and questions, the cached values are those of the plain formulas
// to the bit. The draw list, built lazily, shows the tree as it stands after the last frame.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "base/random.h"
#include "engine/core/screen.h"
#include "engine/render/draw_list.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "platform/headless/harness.h"

using namespace px;

namespace {

// The rect transform's geometry from the node's own fields, up the tree, nothing kept.
Vec2 PlainSize(const Node& n) {
  if (!n.Parent()) return n.SizeDelta();
  return PlainSize(*n.Parent()).Scale(n.AnchorMax() - n.AnchorMin()) + n.SizeDelta();
}
Vec2 PlainLocalPosition(const Node& n) {
  if (!n.Parent()) return n.AnchoredPosition();
  Vec2 ps = PlainSize(*n.Parent());
  Vec2 pivot = n.Parent()->Pivot();
  Rect pr{-pivot.x * ps.x, -pivot.y * ps.y, ps.x, ps.y};
  Vec2 a = n.AnchorMin() + (n.AnchorMax() - n.AnchorMin()).Scale(n.Pivot());
  return pr.Min() + pr.Size().Scale(a) + n.AnchoredPosition();
}
Affine PlainLocalToWorld(const Node& n) {
  Affine m = Affine::TRS(PlainLocalPosition(n), n.LocalRotation(), n.LocalScale());
  for (const Node* p = n.Parent(); p; p = p->Parent())
    m = Affine::TRS(PlainLocalPosition(*p), p->LocalRotation(), p->LocalScale()) * m;
  return m;
}

bool SameBits(const void* a, const void* b, size_t n) { return std::memcmp(a, b, n) == 0; }

// Every cached value of `n` equals the plain one, bit for bit.
::testing::AssertionResult MatchesPlain(const Node& n) {
  Vec2 size = n.Size(), plainSize = PlainSize(n);
  if (!SameBits(&size, &plainSize, sizeof size))
    return ::testing::AssertionFailure() << n.Path() << " size " << size.x << "," << size.y << " plain "
                                         << plainSize.x << "," << plainSize.y;
  Vec2 local = n.LocalPosition(), plainLocal = PlainLocalPosition(n);
  if (!SameBits(&local, &plainLocal, sizeof local))
    return ::testing::AssertionFailure() << n.Path() << " local position " << local.x << "," << local.y << " plain "
                                         << plainLocal.x << "," << plainLocal.y;
  Affine world = n.LocalToWorld(), plainWorld = PlainLocalToWorld(n);
  if (!SameBits(&world, &plainWorld, sizeof world))
    return ::testing::AssertionFailure() << n.Path() << " world " << world.tx << "," << world.ty << " plain "
                                         << plainWorld.tx << "," << plainWorld.ty;
  Rect r = n.LocalRect();
  Rect plainRect{-n.Pivot().x * plainSize.x, -n.Pivot().y * plainSize.y, plainSize.x, plainSize.y};
  if (!SameBits(&r, &plainRect, sizeof r)) return ::testing::AssertionFailure() << n.Path() << " local rect";
  return ::testing::AssertionSuccess();
}

void All(Node& n, std::vector<Node*>& out) {
  out.push_back(&n);
  for (auto& c : n.Children()) All(*c, out);
}

class LayoutCache : public ::testing::Test {
 public:
  void SetUp() override {
    root = &h.app().CreateNode("Root");
    root->SetSize(1080, 1920);
    panel = &root->CreateChild("Panel");
    panel->SetAnchors({0.1f, 0.2f}, {0.9f, 0.8f});
    panel->SetSizeDelta({-20, 10});
    card = &panel->CreateChild("Card");
    card->Stretch();
    card->SetPivot({0.25f, 0.75f});
    label = &card->CreateChild("Label");
    label->SetAnchor({1, 0});
    label->SetAnchoredPosition({-30, 40});
    label->SetSize(200, 80);
    // Ask once, so every value is cached before the change under test.
    for (Node* n : {root, panel, card, label}) EXPECT_TRUE(MatchesPlain(*n));
  }
  Harness h;
  Node *root = nullptr, *panel = nullptr, *card = nullptr, *label = nullptr;
};

TEST_F(LayoutCache, EachChangeReachesEveryNodeItMoves) {
  struct Change {
    const char* what;
    std::function<void(LayoutCache&)> apply;
  };
  const std::vector<Change> changes = {
      {"root size", [](LayoutCache& t) { t.root->SetSize(720, 1280); }},
      {"panel anchors", [](LayoutCache& t) { t.panel->SetAnchors({0, 0}, {0.5f, 1}); }},
      {"panel size delta", [](LayoutCache& t) { t.panel->SetSizeDelta({50, -50}); }},
      {"panel pivot", [](LayoutCache& t) { t.panel->SetPivot({0, 1}); }},
      {"card pivot", [](LayoutCache& t) { t.card->SetPivot({1, 0}); }},
      {"panel position", [](LayoutCache& t) { t.panel->SetAnchoredPosition({13, -7}); }},
      {"panel rotation", [](LayoutCache& t) { t.panel->SetLocalRotation(33); }},
      {"panel scale", [](LayoutCache& t) { t.panel->SetLocalScale({0.5f, 2}); }},
      {"card stretch undone", [](LayoutCache& t) { t.card->SetAnchor({0.5f, 0.5f}); }},
      {"label world position", [](LayoutCache& t) { t.label->SetPosition({100, 200}); }},
      {"label world rotation", [](LayoutCache& t) { t.label->SetRotation(-10); }},
      {"label under root", [](LayoutCache& t) { t.label->SetParent(t.root); }},
      {"label under root, kept in place", [](LayoutCache& t) { t.label->SetParent(t.root, true); }},
      {"card under root", [](LayoutCache& t) { t.card->SetParent(t.root); }},
      {"card stretched again", [](LayoutCache& t) { t.card->Stretch(); }},
  };
  for (const Change& c : changes) {
    SetUp();
    c.apply(*this);
    // Asked from the deepest node first (up through caches that are stale), then the rest.
    for (Node* n : {label, card, panel, root}) EXPECT_TRUE(MatchesPlain(*n)) << c.what;
  }
}

TEST_F(LayoutCache, ANewChildOfAChangedParentAndAStretchedGrandchildFollowTheParent) {
  root->SetSize(500, 500);
  Node& late = card->CreateChild("Late");
  late.Stretch();
  EXPECT_TRUE(MatchesPlain(late));
  EXPECT_EQ(late.Size().x, card->Size().x);
  // A canvas scaler sizes its root from the screen every frame; a new screen size reaches the
  // whole tree, the same size again changes nothing.
  Node& canvas = h.app().CreateNode("Canvas");
  canvas.AddComponent<CanvasScaler>();
  Node& full = canvas.CreateChild("Full");
  full.Stretch();
  h.Step();
  EXPECT_EQ(full.Size().x, 1080);
  h.app().screen().SetSize(1440, 2560);
  h.Step();
  EXPECT_TRUE(MatchesPlain(full));
  EXPECT_EQ(full.Size().y, canvas.Size().y);
}

TEST_F(LayoutCache, LongRandomRunsOfChangesAndQuestionsMatchThePlainGeometry) {
  Random random(77);
  std::vector<Node*> nodes{root, panel, card, label};
  auto pick = [&] { return nodes[static_cast<size_t>(random.Range(0, static_cast<int>(nodes.size())))]; };
  auto value = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(random.Range(0, 1001)) / 1000.0f; };
  for (int step = 0; step < 4000; ++step) {
    Node* n = pick();
    switch (random.Range(0, 11)) {
      case 0: n->SetSizeDelta({value(-100, 400), value(-100, 400)}); break;
      case 1: {
        Vec2 lo{value(0, 1), value(0, 1)};
        n->SetAnchors(lo, {value(lo.x, 1), value(lo.y, 1)});
        break;
      }
      case 2: n->SetPivot({value(0, 1), value(0, 1)}); break;
      case 3: n->SetAnchoredPosition({value(-300, 300), value(-300, 300)}); break;
      case 4: n->SetLocalRotation(value(-180, 180)); break;
      case 5: n->SetLocalScale({value(0.2f, 2), value(0.2f, 2)}); break;
      case 6: {
        Node* parent = pick();
        if (parent != n && !parent->IsChildOf(*n)) n->SetParent(parent, random.Range(0, 2) == 1);
        break;
      }
      case 7:
        if (nodes.size() < 24) nodes.push_back(&n->CreateChild("N" + std::to_string(step)));
        break;
      case 8: n->Stretch(); break;
      case 9: n->SetPosition({value(-500, 500), value(-500, 500)}); break;
      default: n->SetSiblingIndex(0); break;
    }
    // Ask about a few nodes only, so some caches stay stale across several changes.
    for (int q = 0; q < 2; ++q) ASSERT_TRUE(MatchesPlain(*pick())) << "step " << step;
    if (step % 97 == 0) {
      std::vector<Node*> all;
      for (auto& r : h.app().SceneRoots()) All(*r, all);
      for (Node* a : all) ASSERT_TRUE(MatchesPlain(*a)) << "step " << step;
    }
  }
}

TEST(DrawListOnDemand, IsBuiltWhenAskedAndShowsTheTreeAfterTheLastFrame) {
  Harness h;
  Node& canvas = h.app().CreateNode("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<CanvasScaler>();
  Node& box = canvas.CreateChild("Box");
  box.AddComponent<Image>().color = Color::Red();
  h.Step();
  EXPECT_EQ(h.drawList().CountQuads(), 1);
  box.SetAnchoredPosition({10, 20});
  h.Step();
  const auto& cmds = h.drawList().Commands();
  ASSERT_EQ(cmds.size(), 1u);
  EXPECT_EQ(std::get<QuadCmd>(cmds[0]).xform.tx, 10.0f);
  box.SetActive(false);
  h.Step();
  EXPECT_EQ(h.drawList().Size(), 0u);
}

}  // namespace
