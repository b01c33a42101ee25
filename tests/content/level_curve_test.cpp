// The built-in table's difficulty curve, by the planner's measure (docs/LEVELS.md): what a player
// climbing the levels meets, level after level.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "content/HoleShapes.h"
#include "content/LevelDifficulty.h"
#include "game/LevelTable.h"
#include "game/Vars.h"

namespace cm {
namespace {

// The playable levels: every line but the empty last one, which advancing never reaches.
std::vector<LevelDifficulty::Level> BuiltInCurve() {
  std::ifstream f(std::string(CARVEMOOR_SOURCE_DIR) + "/resources/Editor/LevelPath.txt", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  std::vector<std::string> lines = LevelTable::Split(ss.str(), '\n');
  std::vector<LevelDifficulty::Level> out;
  for (size_t n = 0; n + 1 < lines.size(); ++n) out.push_back(LevelDifficulty::Measure(lines[n], Vars::movementSpeed));
  return out;
}

// Easier than both neighbours: fewer cuts, and no less slack nor time per cut.
bool EasierThan(const LevelDifficulty::Level& a, const LevelDifficulty::Level& b) {
  return a.cuts < b.cuts && a.slack >= b.slack && a.secondsPerCut >= b.secondsPerCut;
}

class LevelCurve : public testing::Test {
 protected:
  const std::vector<LevelDifficulty::Level> levels = BuiltInCurve();
  std::vector<bool> rest = std::vector<bool>(levels.size(), false);
  void SetUp() override {
    ASSERT_GE(levels.size(), 60u);
    for (size_t n = 1; n + 1 < levels.size(); ++n)
      rest[n] = EasierThan(levels[n], levels[n - 1]) && EasierThan(levels[n], levels[n + 1]);
  }
};

TEST_F(LevelCurve, EveryLevelCanBeCarvedPerfectlyAtTheAutopilotsMargin) {
  for (size_t n = 0; n < levels.size(); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    EXPECT_TRUE(levels[n].ok);
    // Cutting this far inside every edge still fills the hole enough for a perfect pass.
    EXPECT_GT(levels[n].slack, LevelDifficulty::kPlanMargin + 0.005f);
    EXPECT_GT(levels[n].cuts, 0);
  }
}

TEST_F(LevelCurve, CutsClimbByAtMostThreeAndTheFirstTenNeedAtMostSix) {
  for (size_t n = 0; n < levels.size(); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    if (n < 10) { EXPECT_LE(levels[n].cuts, 6); }
    if (n > 0) { EXPECT_LE(levels[n].cuts, levels[n - 1].cuts + 3); }
  }
  EXPECT_GE(levels.back().cuts, 20) << "the curve climbs";
}

// Against the level before, or, after a rest, against the level before the rest; and overall the
// last ten levels leave far less room and time than the first ten.
TEST_F(LevelCurve, SlackAndSecondsPerCutFallGentlyWithARestAtLeastEveryTenLevels) {
  int lastRest = 0;
  for (size_t n = 1; n < levels.size(); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    if (rest[n]) lastRest = static_cast<int>(n);
    EXPECT_LE(static_cast<int>(n) - lastRest, 10) << "no rest level since level " << lastRest;
    const LevelDifficulty::Level& ref = levels[rest[n - 1] && n >= 2 ? n - 2 : n - 1];
    EXPECT_GE(levels[n].slack, 0.75f * ref.slack);
    EXPECT_GE(levels[n].secondsPerCut, 0.7f * ref.secondsPerCut);
  }
  auto mean = [&](size_t from, float LevelDifficulty::Level::*field) {
    float sum = 0;
    for (size_t n = from; n < from + 10; ++n) sum += levels[n].*field;
    return sum / 10;
  };
  const size_t tail = levels.size() - 10;
  EXPECT_LT(mean(tail, &LevelDifficulty::Level::slack), 0.6f * mean(0, &LevelDifficulty::Level::slack));
  EXPECT_LT(mean(tail, &LevelDifficulty::Level::secondsPerCut), 0.5f * mean(0, &LevelDifficulty::Level::secondsPerCut));
}

// A shape is a hole's form whatever its size. Each arrives alone, first in the largest size the
// table uses, on a level at least as generous as any later level that shows it again.
TEST_F(LevelCurve, NewShapesArriveOneAtATimeEachFirstWhereItIsMostGenerous) {
  std::map<std::string, float> widest;  // form -> the largest slack of its sizes in the table
  for (const auto& level : levels)
    for (const auto& g : level.gates) widest[HoleShapes::Form(g.shape)] = std::max(widest[HoleShapes::Form(g.shape)], g.slack);
  std::map<std::string, size_t> first;  // form -> the level it arrives on
  for (size_t n = 0; n < levels.size(); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    std::set<std::string> arriving;
    for (const auto& g : levels[n].gates) {
      const std::string form = HoleShapes::Form(g.shape);
      if (first.count(form) && first[form] < n) {
        EXPECT_LE(levels[n].slack, levels[first[form]].slack) << form << " was met more easily here than first";
        continue;
      }
      if (!first.count(form)) { EXPECT_FLOAT_EQ(g.slack, widest[form]) << form << " first met in a tighter size"; }
      first[form] = n;
      arriving.insert(form);
    }
    EXPECT_LE(arriving.size(), 1u);
  }
  EXPECT_GE(first.size(), 12u);  // the first levels' three and every shape of the walls
}

}  // namespace
}  // namespace cm
