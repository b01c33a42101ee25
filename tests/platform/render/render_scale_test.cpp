// The adaptive render scale: steps down on slow frames at once, up only after a run of frames with
// room, holds between the two, ignores stalls, and settles rather than swinging between two steps
// when each step's frame time sits on either side of the thresholds.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "platform/render/RenderScale.h"

using namespace cm;

namespace {

// Windows of frames whose time depends on the level the scale has reached; the levels seen after
// each window.
std::vector<float> Feed(RenderScale& scale, int windows, const std::function<double(float level)>& frameMs) {
  std::vector<float> levels;
  const int window = RenderScale::Options{}.window;
  for (int w = 0; w < windows; ++w) {
    for (int f = 0; f < window; ++f) scale.Observe(frameMs(scale.level()) / 1000);
    levels.push_back(scale.level());
  }
  return levels;
}

}  // namespace

TEST(RenderScale, FollowsTheFrameTimeWithAGapBetweenDownAndUp) {
  struct Case {
    const char* what;
    std::function<double(float)> ms;
    int windows;
    float level;  // after the run
  };
  const Case cases[] = {
      {"60 Hz with room stays at the top", [](float) { return 16.7; }, 20, 1.0f},
      {"slow whatever the scale goes to the bottom and stays", [](float) { return 40.0; }, 20, 0.5f},
      {"between the thresholds holds", [](float) { return 20.0; }, 20, 1.0f},
      {"stalls (a hidden tab) are not frames", [](float) { return 400.0; }, 20, 1.0f},
      // The pixels are the cost: 40 ms at the top, 29 one step down, 21 at 0.72.
      {"stops at the first step fast enough", [](float l) { return 40.0 * l * l; }, 20, 0.72f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RenderScale scale;
    EXPECT_EQ(Feed(scale, c.windows, c.ms).back(), c.level);
  }
}

TEST(RenderScale, StepsUpOnlyAfterARunOfGoodWindows) {
  RenderScale scale;
  Feed(scale, 1, [](float) { return 30.0; });
  ASSERT_EQ(scale.level(), RenderScale::kLevels[1]) << "one slow window steps down at once";
  EXPECT_NEAR(scale.lastMedianMs(), 30.0, 1e-9);
  const auto levels = Feed(scale, RenderScale::Options{}.raiseAfter, [](float) { return 16.7; });
  for (size_t i = 0; i + 1 < levels.size(); ++i) EXPECT_EQ(levels[i], RenderScale::kLevels[1]) << "window " << i;
  EXPECT_EQ(levels.back(), 1.0f);
}

TEST(RenderScale, SettlesWhenOneStepIsTooSlowAndTheNextHasRoom) {
  // 24 ms at the top (too slow), 17.3 ms one step down (room): without a longer wait after each
  // failed raise the scale would change every few windows.
  RenderScale scale;
  const auto levels = Feed(scale, 300, [](float l) { return 24.0 * l * l; });
  int changes = 0, below = 0;
  for (size_t i = 1; i < levels.size(); ++i) changes += levels[i] != levels[i - 1];
  for (float l : levels) below += l < 1.0f;
  EXPECT_LE(changes, 16);
  EXPECT_GE(below, 270) << "most of the time on the step that keeps up";
}

TEST(RenderScale, CapsTheScenesPixelsWhateverTheScreen) {
  RenderScale scale;
  EXPECT_EQ(scale.Scale(540, 960), 1.0f);
  EXPECT_EQ(scale.Scale(780, 1688), 1.0f);
  const float s = scale.Scale(1080, 2400);
  EXPECT_NEAR(1080.0 * s * 2400.0 * s, RenderScale::Options{}.maxPixels, 1e3);
  EXPECT_EQ(scale.Scale(0, 0), 1.0f) << "an empty screen";
  Feed(scale, 1, [](float) { return 40.0; });
  EXPECT_FLOAT_EQ(scale.Scale(1080, 2400), s * RenderScale::kLevels[1]);
}
