// Resources: loading by path, and the logged fallbacks for what is missing or refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio.h"
#include "engine/res/resources.h"
#include "engine/ui/image.h"
#include "platform/headless/harness.h"

using namespace px;
namespace fs = std::filesystem;

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("pebblix-res-" + std::to_string(::getpid()));
    fs::create_directories(root / "Data");
    fs::create_directories(root / "Images");
    std::ofstream(root / "Data" / "0") << "level text";
    std::ofstream(root / "Locales.txt") << "KEY=Value";
    // A 3 x 2 PNG header is all the engine reads.
    const unsigned char png[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                 0, 0, 0, 3, 0, 0, 0, 2, 8, 6, 0, 0, 0};
    std::ofstream(root / "Images" / "dot.png", std::ios::binary).write(reinterpret_cast<const char*>(png), sizeof png);
    std::ofstream(root / "Images" / "bad.png") << "not a picture";
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
  Log log;
};

TEST_F(ResourcesTest, TextWithOrWithoutExtensionAndPictureSizes) {
  Resources res(root.string(), log);
  EXPECT_EQ(res.LoadText("Data/0").value_or(""), "level text");
  EXPECT_EQ(res.LoadText("Locales").value_or(""), "KEY=Value");
  const ImageAsset& dot = res.LoadImage("Images/dot");
  EXPECT_FALSE(dot.missing);
  EXPECT_EQ(dot.width, 3);
  EXPECT_EQ(dot.height, 2);
  EXPECT_EQ(&res.LoadImage("Images/dot"), &dot) << "cached by path";
}

TEST_F(ResourcesTest, MissingOrBadResourcesGiveOneErrorAndAUsableFallback) {
  LogCapture cap(log);
  Resources res(root.string(), log);
  EXPECT_FALSE(res.LoadText("Data/13").has_value());
  EXPECT_FALSE(res.LoadText("Data/13").has_value());
  EXPECT_EQ(cap.Count("resource missing: 'Data/13'"), 1);
  const ImageAsset& missing = res.LoadImage("Images/none");
  EXPECT_TRUE(missing.missing);
  EXPECT_GT(missing.width, 0);
  EXPECT_TRUE(res.LoadImage("Images/bad").missing);
  EXPECT_TRUE(cap.Contains("not a PNG"));
  const AudioClip& clip = res.LoadAudio("Audios/none");
  EXPECT_TRUE(clip.missing);
  EXPECT_TRUE(cap.Contains("sound clip missing: 'Audios/none'"));
}

TEST_F(ResourcesTest, PathsCannotLeaveTheResourceFolder) {
  LogCapture cap(log);
  Resources res((root / "Data").string(), log);
  EXPECT_FALSE(res.LoadText("../Locales").has_value());
  EXPECT_FALSE(res.LoadText("/etc/passwd").has_value());
  EXPECT_EQ(cap.Count("resource path refused"), 2);
}

TEST_F(ResourcesTest, MissingPicturesDrawAsMarkedPlaceholdersAndMissingClipsStillRecord) {
  Harness h;
  Node& n = h.app().CreateNode("N");
  auto& img = n.AddComponent<Image>();
  img.SetSprite("Images/definitely_missing");
  h.Step();
  bool placeholder = false;
  for (auto& c : h.drawList().Commands())
    if (auto* q = std::get_if<QuadCmd>(&c)) placeholder = placeholder || q->placeholder;
  EXPECT_TRUE(placeholder);
  h.app().audio().PlayOneShot(h.app().resources().LoadAudio("Audios/definitely_missing"));
  EXPECT_TRUE(h.Played("definitely_missing"));
}

}  // namespace
