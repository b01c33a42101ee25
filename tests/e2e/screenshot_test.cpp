// Screenshots taken at moments of a run (--screenshot-on), as scripts/docs-shots takes them: the
// autopilot plays in a real window and the picture is written K frames after the event.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>

#include "tests/e2e/NeedsDisplay.h"
#include "tests/e2e/WindowDriver.h"

using namespace cm::window;

namespace {

class ShotRun : public testing::Test {
 protected:
  void SetUp() override {
    CM_SKIP_WITHOUT_DISPLAY();
    dir_ = fs::temp_directory_path() / ("cm_shot_" + std::to_string(getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The game's exit code for `args` after the common ones; its log in log_.
  int Run(std::vector<std::string> args) {
    // Every run from the first level, as docs-shots takes them: no run moves the next one on.
    std::vector<std::string> all{"--data-dir", (dir_ / "data").string(), "--fresh", "--window", "540x960", "--seed", "1",
                                 "--autoplay", "--levels", "1"};
    all.insert(all.end(), args.begin(), args.end());
    GameProcess game(all, dir_ / "game.log");
    const int code = game.Wait(240);
    log_ = ReadFile(dir_ / "game.log");
    return code;
  }
  // The frame the log gives for "<what> at frame N", or -1.
  int FrameOf(const std::string& what) const {
    std::smatch m;
    if (std::regex_search(log_, m, std::regex(what + " at frame ([0-9]+)"))) return std::stoi(m[1]);
    return -1;
  }

  fs::path dir_;
  std::string log_;
};

TEST_F(ShotRun, ThePictureIsTakenFramesAfterItsEvent) {
  const fs::path png = dir_ / "perfect.png";
  ASSERT_EQ(Run({"--screenshot-on", "perfect+5", png.string()}), 0) << log_;
  ASSERT_TRUE(fs::exists(png)) << log_;
  EXPECT_GT(fs::file_size(png), 1000u);
  const int perfect = FrameOf("event perfect");
  ASSERT_GT(perfect, FrameOf("event cut")) << log_;  // cuts come first
  EXPECT_EQ(FrameOf("screenshot"), perfect + 5) << log_;
}

TEST_F(ShotRun, TheMissingAutopilotCrashesAndAnEventThatNeverComesFailsTheRun) {
  const fs::path crash = dir_ / "crash.png";
  ASSERT_EQ(Run({"--autoplay-miss", "--screenshot-on", "crash", crash.string()}), 0) << log_;
  EXPECT_TRUE(fs::exists(crash)) << log_;
  EXPECT_EQ(FrameOf("event cut"), -1) << "the missing autopilot cut:\n" << log_;

  const fs::path none = dir_ / "none.png";
  EXPECT_EQ(Run({"--screenshot-on", "crash", none.string()}), 1) << log_;
  EXPECT_FALSE(fs::exists(none));
  EXPECT_NE(log_.find("the run ended before"), std::string::npos) << log_;
}

}  // namespace
