// The progress file: what it keeps, how a bad file is set aside, and that a failed save leaves
// the previous file whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/Progress.h"
#include "game/Vars.h"
#include "platform/core/Log.h"
#include "platform/core/Storage.h"

namespace {

using namespace cm;
namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ProgressFile : public testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/carvemoor-progress-XXXXXX";
    dir = mkdtemp(tmpl);
    file = (dir / Progress::kFileName).string();
    Vars::ResetToDefaults();
    Progress::ResetToDefaults();
    Log::SetEcho(false);
  }
  void TearDown() override {
    Storage::failStep = nullptr;
    Progress::ResetToDefaults();
    Vars::ResetToDefaults();
    Log::SetEcho(true);
    fs::remove_all(dir);
  }
  // A progress far from the defaults in every field.
  static void Played() {
    Vars::currentLevel = 9;
    Vars::diamonds = 1234;
    Progress::best = {{0, Progress::Result::Perfect}, {1, Progress::Result::Finished}, {4, Progress::Result::Skipped}};
    Progress::ownedSkins = {Progress::kDefaultSkin, "wood", "neon"};
    Progress::chosenSkin = "wood";
    Progress::sound = false;
    Progress::vibration = false;
    Progress::giftIn = 1;
  }
  static void ExpectPlayed() {
    EXPECT_EQ(Vars::currentLevel.get(), 9);
    EXPECT_EQ(Vars::diamonds, 1234);
    EXPECT_EQ(Progress::BestAt(0), Progress::Result::Perfect);
    EXPECT_EQ(Progress::BestAt(1), Progress::Result::Finished);
    EXPECT_EQ(Progress::BestAt(2), Progress::Result::None);
    EXPECT_EQ(Progress::BestAt(4), Progress::Result::Skipped);
    EXPECT_EQ(Progress::ownedSkins, (std::vector<std::string>{Progress::kDefaultSkin, "wood", "neon"}));
    EXPECT_EQ(Progress::chosenSkin, "wood");
    EXPECT_FALSE(Progress::sound);
    EXPECT_FALSE(Progress::vibration);
    EXPECT_EQ(Progress::giftIn, 1);
  }
  static void ExpectFresh() {
    EXPECT_EQ(Vars::currentLevel.get(), 0);
    EXPECT_EQ(Vars::diamonds, 0);
    EXPECT_TRUE(Progress::best.empty());
    EXPECT_EQ(Progress::chosenSkin, Progress::kDefaultSkin);
    EXPECT_TRUE(Progress::sound);
    EXPECT_EQ(Progress::giftIn, Progress::kLevelsPerGift);
  }

  fs::path dir;
  std::string file;
};

TEST_F(ProgressFile, ASavedProgressIsReadBackWhole) {
  Progress::file = file;
  Played();
  ASSERT_TRUE(Progress::Save());
  Vars::ResetToDefaults();
  Progress::ResetToDefaults();
  ExpectFresh();
  ASSERT_TRUE(Progress::Load(file));
  ExpectPlayed();
  EXPECT_EQ(Progress::file, file);  // later changes go to the same file
  EXPECT_NE(Read(file).find("\"version\": 1"), std::string::npos) << Read(file);
}

TEST_F(ProgressFile, NoFileIsAFirstLaunchAndNothingIsWrittenWithoutOne) {
  LogCapture log;
  EXPECT_FALSE(Progress::Load(file));
  ExpectFresh();
  EXPECT_FALSE(fs::exists(file));  // reading writes nothing
  EXPECT_FALSE(log.Contains("progress file", LogLevel::Error));
  // Without a file (--fresh) a save stores nothing anywhere.
  Progress::file.clear();
  Played();
  EXPECT_TRUE(Progress::Save());
  EXPECT_TRUE(fs::is_empty(dir));
}

// A file that cannot be read goes aside as .bad, untouched; one error line names the file and
// what is wrong in it; the game starts fresh and its next save writes a good file.
TEST_F(ProgressFile, AnUnreadableFileIsSetAsideAndTheGameStartsFresh) {
  const std::string good = [] {
    Played();
    std::string t = Progress::ToText();
    Vars::ResetToDefaults();
    Progress::ResetToDefaults();
    return t;
  }();
  auto edit = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const size_t at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    std::string says;
  } cases[] = {
      {"", "not JSON"},
      {good.substr(0, good.size() / 2), "not JSON"},  // cut short
      {"[1, 2]", "not a JSON object"},
      {edit("\"version\": 1", "\"version\": 2"), "version 2, this game reads version 1"},
      {edit("\"version\": 1", "\"version\": \"1\""), "\"version\" is not a number"},
      {edit("\"level\": 9", "\"level\": -3"), "\"level\" is not a count: -3"},
      {edit("\"diamonds\": 1234", "\"diamonds\": 1.5"), "\"diamonds\" is not a count: 1.5"},
      {edit("\"perfect\"", "\"great\""), "\"best\": level 0: not perfect, finished or skipped: \"great\""},
      {edit("\"0\": \"perfect\"", "\"zero\": \"perfect\""), "\"best\": not a level number: \"zero\""},
      {edit("\"chosen\": \"wood\"", "\"chosen\": \"gold\""), "\"skins\": the chosen skin \"gold\" is not owned"},
      {edit("\"sound\": false", "\"sound\": 0"), "\"sound\" is not true or false"},
      {edit("\"gift_in\": 1", "\"gift_in\": 7"), "\"gift_in\" is more than 4"},
      {edit("\"settings\"", "\"setting\""), "no \"settings\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    Vars::ResetToDefaults();
    Progress::ResetToDefaults();
    fs::remove(file + ".bad");
    std::ofstream(file, std::ios::binary) << c.text;
    LogCapture log;
    EXPECT_FALSE(Progress::Load(file));
    ExpectFresh();
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Read(file + ".bad"), c.text);
    EXPECT_TRUE(log.Contains("progress file " + file + ": " + c.says, LogLevel::Error)) << log.lines().back().text;
    EXPECT_TRUE(log.Contains("kept aside as " + file + ".bad, starting fresh", LogLevel::Error));
    ASSERT_TRUE(Progress::Save());
    EXPECT_TRUE(Progress::Load(file));
  }
}

// A save that fails at any step of the atomic replace leaves the previous file whole (and no
// temporary file beside it), says why, and keeps the game's state as it is.
TEST_F(ProgressFile, AFailedSaveLeavesThePreviousFileWhole) {
  Progress::file = file;
  ASSERT_TRUE(Progress::Save());
  const std::string before = Read(file);
  for (Storage::WriteStep step :
       {Storage::WriteStep::Open, Storage::WriteStep::Write, Storage::WriteStep::Flush, Storage::WriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(step));
    Played();
    Storage::failStep = [step](Storage::WriteStep s) { return s == step; };
    Storage::injectedErrno = ENOSPC;
    LogCapture log;
    EXPECT_FALSE(Progress::Save());
    Storage::failStep = nullptr;
    EXPECT_TRUE(log.Contains("progress: not saved: ", LogLevel::Error));
    EXPECT_TRUE(log.Contains("No space left on device", LogLevel::Error));
    EXPECT_EQ(Read(file), before);
    for (const auto& e : fs::directory_iterator(dir)) EXPECT_EQ(e.path().filename(), Progress::kFileName);
    ExpectPlayed();  // the game goes on with what it has
  }
  // The next save that works writes it all.
  ASSERT_TRUE(Progress::Save());
  Vars::ResetToDefaults();
  Progress::ResetToDefaults();
  ASSERT_TRUE(Progress::Load(file));
  ExpectPlayed();
}

TEST_F(ProgressFile, ALevelKeepsItsBestResult) {
  using R = Progress::Result;
  struct Case {
    std::vector<R> results;
    R best;
  } cases[] = {
      {{R::Skipped}, R::Skipped},
      {{R::Finished, R::Skipped}, R::Finished},  // skipping a finished level later does not undo it
      {{R::Perfect, R::Finished}, R::Perfect},
      {{R::Skipped, R::Finished, R::Perfect}, R::Perfect},
  };
  for (const Case& c : cases) {
    Progress::best.clear();
    for (R r : c.results) Progress::Record(3, r);
    EXPECT_EQ(Progress::BestAt(3), c.best);
    EXPECT_EQ(Progress::BestAt(2), R::None);
  }
}

TEST_F(ProgressFile, AGiftWaitsAfterEveryFourthLevelAndOpensOnce) {
  std::vector<int> gifts;
  for (int level = 0; level < 9; ++level) {
    Progress::LevelLeft();
    gifts.push_back(Progress::OpenGift());
    gifts.push_back(Progress::OpenGift());  // a second look finds it open
  }
  const int g = Progress::kGiftDiamonds;
  EXPECT_EQ(gifts, (std::vector<int>{0, 0, 0, 0, 0, 0, g, 0, 0, 0, 0, 0, 0, 0, g, 0, 0, 0}));
}

TEST_F(ProgressFile, ResetForgetsThePlayButKeepsTheSettingsAndSaves) {
  Progress::file = file;
  Played();
  Progress::ResetProgress();
  EXPECT_EQ(Vars::currentLevel.get(), 0);
  EXPECT_EQ(Vars::diamonds, 0);
  EXPECT_TRUE(Progress::best.empty());
  EXPECT_EQ(Progress::ownedSkins, std::vector<std::string>{Progress::kDefaultSkin});
  EXPECT_EQ(Progress::chosenSkin, Progress::kDefaultSkin);
  EXPECT_FALSE(Progress::sound);
  EXPECT_FALSE(Progress::vibration);
  Progress::sound = true;
  ASSERT_TRUE(Progress::Load(file));
  EXPECT_EQ(Vars::diamonds, 0);
  EXPECT_FALSE(Progress::sound);  // read back from the file the reset wrote
}

}  // namespace
