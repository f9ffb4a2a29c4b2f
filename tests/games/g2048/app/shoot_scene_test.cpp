// Shoot 2048 played in the real scene: shots and their columns, the guide, the shared buff.
#include "app/core/utils.h"
#include "tests/games/g2048/app/scene_fixture.h"

namespace g2048test {
namespace {

using px::g2048::BlockStatus;

class ShootScene : public SceneTest {
 protected:
  // Releases a touch at board x and waits for the shot to land.
  void ShootAtBoardX(Shoot2048Controller& c, float x) {
    h.Tap(c.blockLayer->TransformPoint({x, 0}));
    h.StepUntil([&] { return c.currentBlock->blockStatus == BlockStatus::ON_BOARD; }, 1);
  }
};

TEST_F(ShootScene, AShotStopsInTheTopRowOfAnEmptyColumnChosenWhereTheTouchEnds) {
  GuideDone("Shoot_2048");
  Shoot2048Controller& c = LoadShoot();
  ASSERT_TRUE(WaitForSpawn(c));
  EXPECT_FALSE(c.gamePaused);
  int power = c.currentBlock->powerOf2;
  ShootAtBoardX(c, 89);
  EXPECT_TRUE(h.Played("shoot"));
  const px::g2048::NumberBlock* b = c.game.board.GetBlock(6, 2);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->powerOf2, power);
  ASSERT_TRUE(WaitForSpawn(c));
  // Saved after the spawn: the board and the current and next powers.
  EXPECT_EQ(prefs().GetString("KEY_BOARD_Shoot_2048"), "6,2," + std::to_string(power));
  EXPECT_EQ(prefs().GetString("KEY_NEXT_INFO_Shoot_2048"),
            std::to_string(c.currentBlock->powerOf2) + "," + std::to_string(c.nextPower));

  ShootAtBoardX(c, 91);
  EXPECT_NE(c.game.board.GetBlock(6, 3), nullptr);
}

TEST_F(ShootScene, AVerticalPairMergesIntoTheUpperBlock) {
  GuideDone("Shoot_2048");
  SaveGame("Shoot_2048", "6,0,3", "3,2");
  Shoot2048Controller& c = LoadShoot();
  EXPECT_FALSE(c.gamePaused);  // a restored Shoot game plays at once
  h.Tap(ShootColumn(c, 0));
  ASSERT_TRUE(WaitForSpawn(c));
  ASSERT_EQ(c.game.board.Count(), 1);
  EXPECT_EQ(c.game.board.GetBlock(6, 0)->powerOf2, 4);
  EXPECT_EQ(c.game.currentScore, 16);
  EXPECT_EQ(prefs().GetString("KEY_BLOCK_STATS_ALL_Shoot_2048"), "4,1");
  EXPECT_EQ(prefs().GetString("KEY_BLOCK_STATS_ALL_"), "");
}

TEST_F(ShootScene, TheGuideTakesOnlyItsColumnAndHidesTheSections) {
  Shoot2048Controller& c = LoadShoot();
  ASSERT_TRUE(WaitForSpawn(c));
  EXPECT_TRUE(c.guideMode);
  EXPECT_EQ(c.game.board.Count(), 4);
  EXPECT_FALSE(c.nextSection->ActiveSelf());
  EXPECT_FALSE(c.buttonSection->ActiveSelf());
  EXPECT_EQ(c.guideCol, 1);
  h.Tap(ShootColumn(c, 3));
  h.Step(2);
  EXPECT_EQ(c.currentBlock->blockStatus, BlockStatus::DROPPING);
  c.OnClickOptions();  // buttons are ignored during the guide
  EXPECT_EQ(c.OpenDialogCount(), 0);
  h.Tap(ShootColumn(c, 1));
  ASSERT_TRUE(h.StepUntil([&] { return c.currentBlock->blockStatus == BlockStatus::ON_BOARD; }, 1));
}

TEST_F(ShootScene, TheBuffBoughtInDropShowsThePreviewInShootWithTheSameTimeLeft) {
  GuideDone("Shoot_2048");
  int64_t end = Utils::CurrentTimeStampSec() + 600;
  prefs().SetString("KEY_SHOW_NEXT_BUFF_", std::to_string(end));
  Shoot2048Controller& c = LoadShoot();
  ASSERT_TRUE(WaitForSpawn(c));
  EXPECT_NEAR(c.nextBuffTimeLeft, 600, 1);
  EXPECT_FALSE(c.showNextBtn->ActiveSelf());
  ASSERT_EQ(c.nextNumberContainer->ChildCount(), 1);
  EXPECT_EQ(c.nextBuffTimeText->text(), "09:59");
}

}  // namespace
}  // namespace g2048test
