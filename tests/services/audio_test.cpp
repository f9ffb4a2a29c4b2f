// Sound effects by name, the clip-name rules and the sound switch.
#include <gtest/gtest.h>

#include "app/core/user_data.h"
#include "platform/headless/harness.h"
#include "services/audio/audio_manager.h"

namespace {

// Every test builds its own headless harness, initialises the user data and drives the shared
// AudioManager, then asks the harness which clips were played. One walks a table of calls paired
// with the clip name each must produce. The other turns the sound switch off and on again around
// the same kind of call.
TEST(AudioManager, ClipNameRulesClampTheirArguments) {
  px::Harness h;
  UserData::InitUserData();
  AudioManager& audio = AudioManager::Instance();
  struct Case {
    std::function<void()> play;
    const char* clip;
  };
  const Case cases[] = {
      {[&] { audio.PlayMergeNumber(0); }, "merge_1"},  {[&] { audio.PlayMergeNumber(12); }, "merge_9"},
      {[&] { audio.PlayMergeNumber(5); }, "merge_5"},  {[&] { audio.PlayCombo(1); }, "bonus_1"},
      {[&] { audio.PlayCombo(3); }, "bonus_3"},        {[&] { audio.PlayCombo(7); }, "bonus_4"},
      {[&] { audio.PlayPouring(1); }, "pp1"},          {[&] { audio.PlayPouring(2); }, "pp2"},
      {[&] { audio.PlayPouring(5); }, "pp3"},          {[&] { audio.PlayMerge(11); }, "merge"},
      {[&] { audio.PlayShootHit(); }, "shoot_done"},   {[&] { audio.PlayBest(); }, "bestmerge"},
  };
  for (const auto& c : cases) {
    // Clearing first makes the count of 1 belong to this call alone. The out-of-range arguments
    // land on the nearest end: 0 gives merge_1, 12 gives merge_9.
    h.ClearSounds();
    c.play();
    EXPECT_EQ(h.PlayCount(c.clip), 1) << c.clip;
  }
}

TEST(AudioManager, EveryClipExistsAndNothingPlaysWhileSoundIsOff) {
  px::Harness h;
  UserData::InitUserData();
  AudioManager& audio = AudioManager::Instance();
  EXPECT_FALSE(h.log().Contains("sound clip missing")) << "every clip of the table is a resource";
  UserData::SetSoundEnable(false);
  audio.PlayClick();
  audio.PlayCoinGet();
  EXPECT_TRUE(h.app().audio().Played().empty());
  // The click that was silent above must now be recorded, so the switch alone kept it quiet.
  UserData::SetSoundEnable(true);
  audio.PlayClick();
  EXPECT_TRUE(h.Played("click"));
}

}  // namespace
