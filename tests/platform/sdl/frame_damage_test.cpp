// The matching of a frame's command keys against the last frame's, and the merging of the
// changed boxes into the few rects a frame draws again.
#include "platform/sdl/frame_damage.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace px {
namespace {

// Indices of `now` left unmatched.
std::vector<int> Unmatched(const std::vector<int>& match) {
  std::vector<int> out;
  for (size_t i = 0; i < match.size(); ++i)
    if (match[i] < 0) out.push_back(static_cast<int>(i));
  return out;
}

TEST(FrameMatch, KeepsOrderAndLeavesExactlyTheChangedCommands) {
  std::vector<uint64_t> before{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(MatchInOrder(before, before), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  // Inserted in the middle: only the new one is unmatched, the rest keep their partners.
  EXPECT_EQ(MatchInOrder(before, {1, 2, 9, 3, 4, 5, 6}), (std::vector<int>{0, 1, -1, 2, 3, 4, 5}));
  // Removed: nothing new, and the commands after it still match.
  EXPECT_EQ(MatchInOrder(before, {1, 2, 4, 5, 6}), (std::vector<int>{0, 1, 3, 4, 5}));
  // Replaced in place.
  EXPECT_EQ(Unmatched(MatchInOrder(before, {1, 2, 7, 4, 5, 6})), (std::vector<int>{2}));
  // Two commands that swap places cannot both keep their partners: one of them is drawn again.
  std::vector<int> swapped = MatchInOrder(before, {1, 2, 4, 3, 5, 6});
  EXPECT_EQ(Unmatched(swapped).size(), 1u);
  for (size_t i = 1; i < swapped.size(); ++i)
    if (swapped[i] >= 0 && swapped[i - 1] >= 0) {
      EXPECT_LT(swapped[i - 1], swapped[i]);
    }
  // Everything new, everything gone.
  EXPECT_EQ(Unmatched(MatchInOrder(before, {7, 8})).size(), 2u);
  EXPECT_TRUE(MatchInOrder(before, {}).empty());
  EXPECT_EQ(MatchInOrder({}, {1, 2}), (std::vector<int>{-1, -1}));
}

TEST(FrameMatch, AListAppendedToAfterALongRunStillMatchesItsStart) {
  std::vector<uint64_t> before, now;
  for (uint64_t k = 0; k < 500; ++k) before.push_back(k);
  now = before;
  for (uint64_t k = 1000; k < 1100; ++k) now.push_back(k);  // a dialog opened on top
  std::vector<int> match = MatchInOrder(before, now);
  EXPECT_EQ(Unmatched(match).size(), 100u);
  EXPECT_EQ(match[499], 499);
}

TEST(DamageRects, MergeWhatIsCheapToJoinAndKeepFarBoxesApart) {
  PixelBox area{0, 0, 1000, 2000};
  EXPECT_TRUE(MergeDamage({}, area, 6).empty());
  // Overlapping boxes become one.
  auto one = MergeDamage({{10, 10, 110, 110}, {60, 60, 160, 160}}, area, 6);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], (PixelBox{10, 10, 160, 160}));
  // Far apart: two passes, not one box over the screen between them.
  auto two = MergeDamage({{0, 0, 100, 100}, {800, 1800, 900, 1900}}, area, 6);
  EXPECT_EQ(two.size(), 2u);
  // Boxes beyond the area are cut to it; empty ones vanish.
  auto cut = MergeDamage({{-50, -50, 50, 50}, {20, 20, 20, 80}}, area, 6);
  ASSERT_EQ(cut.size(), 1u);
  EXPECT_EQ(cut[0], (PixelBox{0, 0, 50, 50}));
  // Most of the area: drawn whole.
  auto whole = MergeDamage({{0, 0, 1000, 1500}}, area, 6);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_EQ(whole[0], area);
}

TEST(DamageRects, ManyScatteredBoxesFitTheRectBudgetAndCoverEveryBox) {
  PixelBox area{0, 0, 1080, 1920};
  std::vector<PixelBox> boxes;
  for (int i = 0; i < 60; ++i) {
    int x = (i * 173) % 1000, y = (i * 331) % 1850;
    boxes.push_back({x, y, x + 12, y + 12});
  }
  auto rects = MergeDamage(boxes, area, 6);
  EXPECT_LE(rects.size(), 6u);
  for (const PixelBox& b : boxes)
    EXPECT_TRUE(std::any_of(rects.begin(), rects.end(), [&](const PixelBox& r) { return r.Contains(b); }))
        << b.x0 << "," << b.y0;
}

}  // namespace
}  // namespace px
