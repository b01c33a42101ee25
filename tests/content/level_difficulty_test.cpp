// The difficulty measure: cuts and slack of a hole against the uncut block, and the seconds a
// level line gives before each gate.
#include <gtest/gtest.h>

#include <cmath>

#include "content/LevelDifficulty.h"
#include "game/LevelTable.h"

namespace cm {
namespace {

// Slack worked out by hand: the block's square (0.95 across) cut along the hole's biting edges
// moved s inside must keep 80 % of the hole's area.
TEST(LevelDifficulty, HolesCountTheirCutsAndTheSlackWorkedOutByHand) {
  struct Case {
    const char* shape;
    int cuts;
    float slack;
  } cases[] = {
      // Only the top bites: 0.95 x (0.2 - s + 0.475) >= 0.8 x 1.02 x 0.71.
      {"GateLow", 1, (0.95f * 0.675f - 0.8f * 1.02f * 0.71f) / 0.95f},
      {"GateLowWide", 1, (0.95f * 0.795f - 0.8f * 1.02f * 0.83f) / 0.95f},
      // All four sides bite: (0.8 - 2s) x (0.77 - 2s) >= 0.8 x 0.8 x 0.77.
      {"GateSquare", 4, (3.14f - std::sqrt(3.14f * 3.14f - 16 * 0.2f * 0.616f)) / 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    LevelDifficulty::Gate g = LevelDifficulty::MeasureHole(c.shape, 8);
    EXPECT_TRUE(g.ok);
    EXPECT_EQ(g.cuts, c.cuts);
    EXPECT_NEAR(g.slack, c.slack, 2e-4f);
    EXPECT_FLOAT_EQ(g.secondsPerCut, 8.0f / c.cuts);
  }
  // A larger size of a shape needs fewer cuts, each with more room.
  for (const char* shape : {"GateOctagon", "GateHexagon", "GateWedge", "GateTriangle", "GateNarrow"}) {
    SCOPED_TRACE(shape);
    LevelDifficulty::Gate tight = LevelDifficulty::MeasureHole(shape, 8);
    LevelDifficulty::Gate wide = LevelDifficulty::MeasureHole(std::string(shape) + "Wide", 8);
    EXPECT_LT(wide.cuts, tight.cuts);
    EXPECT_GT(wide.slack, tight.slack);
  }
  EXPECT_FALSE(LevelDifficulty::MeasureHole("GateNoSuchHole", 8).ok);
}

TEST(LevelDifficulty, SlackIsZeroWhenEvenExactCutsCannotFillTheHole) {
  const float h = 0.475f;
  const std::vector<Vector2> block = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
  // Far wider than the block: cut exactly at the top, it still fills only 68 % of the hole.
  const std::vector<Vector2> hole = {{-0.6f, -0.6f}, {0.6f, -0.6f}, {0.6f, 0.3f}, {-0.6f, 0.3f}};
  EXPECT_EQ(LevelDifficulty::Slack(block, hole, {2}, 0.8f), 0.0f);
  EXPECT_GT(LevelDifficulty::Slack(block, hole, {2}, 0.6f), 0.0f);
  // A cut so deep that the hole's side is the smaller piece keeps the wrong one: the slack ends
  // before the middle of the block whatever the fill asked.
  EXPECT_LT(LevelDifficulty::Slack(block, hole, {2}, 0.0f), 0.3f + 0.001f);
}

// A level of 21 rows of 11 cells, path cells set by (row, column).
struct Grid {
  std::vector<LevelTable::GridCell> cells = std::vector<LevelTable::GridCell>(21 * 11);
  Grid& Set(int row, int column, const char* code, const char* gate = "") {
    cells[row * 11 + column] = {code, gate};
    return *this;
  }
  std::string Line() const { return LevelTable::WriteLine(cells); }
};

TEST(LevelDifficulty, SecondsRunFromTheStartOrThePlusBeforeToTheWallAtTheGivenSpeed) {
  // Straight up the start column: the block starts 13 behind the start cell's top edge, a gate
  // stands in the middle of its cell, and the plus lies 7 beyond it.
  Grid straight;
  for (int row = 20; row >= 10; --row) straight.Set(row, 5, "V");
  straight.Set(18, 5, "V", "GateCorner").Set(15, 5, "V", "GateLow");
  // The follower stops short at each point it reaches: a part of a frame lost there, as in the game.
  const float frame = 3 * LevelDifficulty::kFrameSeconds;
  for (float speed : {5.0f, 10.0f}) {
    SCOPED_TRACE(speed);
    auto windows = LevelDifficulty::GateWindows(straight.Line(), speed);
    ASSERT_EQ(windows.size(), 2u);
    EXPECT_EQ(windows[0].first, "GateCorner");
    EXPECT_NEAR(windows[0].second, (2 * 15 + 5.5f) / speed, frame);
    EXPECT_NEAR(windows[1].second, (3 * 15 - 7.0f) / speed, frame);
  }
  LevelDifficulty::Level level = LevelDifficulty::Measure(straight.Line(), 5);
  EXPECT_TRUE(level.ok);
  EXPECT_EQ(level.cuts, 2);
  EXPECT_NEAR(level.slack, LevelDifficulty::MeasureHole("GateLow", 1).slack, 1e-6f);  // the tighter hole
  EXPECT_NEAR(level.secondsPerCut, 7.1f, frame);                                      // the first gate's

  // Up, a U-turn to the right, and down: the gates come in path order, not in cell order. The
  // follower swings round a turn while it still runs toward it, so a turning cell is a little
  // quicker than a straight one; its rate goes with the speed, so twice the speed halves every
  // window.
  Grid uturn;
  for (int row = 20; row >= 16; --row) uturn.Set(row, 5, "V");
  uturn.Set(15, 5, "TR").Set(15, 6, "H").Set(15, 7, "RB");
  for (int row = 16; row <= 20; ++row) uturn.Set(row, 7, "V");
  uturn.Set(18, 5, "V", "GateCorner").Set(17, 7, "V", "GateLow");
  auto windows = LevelDifficulty::GateWindows(uturn.Line(), 5);
  ASSERT_EQ(windows.size(), 2u);
  EXPECT_EQ(windows[0].first, "GateCorner");
  EXPECT_EQ(windows[1].first, "GateLow");
  EXPECT_LT(windows[1].second, (7 * 15 - 7.0f) / 5);
  EXPECT_GT(windows[1].second, (6 * 15 - 7.0f) / 5);
  auto fast = LevelDifficulty::GateWindows(uturn.Line(), 10);
  ASSERT_EQ(fast.size(), 2u);
  EXPECT_NEAR(fast[1].second, windows[1].second / 2, 2 * frame);

  // No gate, no measure; a gate naming no hole is not carved.
  EXPECT_FALSE(LevelDifficulty::Measure(Grid().Set(20, 5, "V").Line(), 5).ok);
  EXPECT_FALSE(LevelDifficulty::Measure(Grid().Set(20, 5, "V").Set(19, 5, "V", "GateNone").Line(), 5).ok);
}

}  // namespace
}  // namespace cm
