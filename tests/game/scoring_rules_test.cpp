// The scoring rules on their own: the gate score against the hole, its clamp, the cut message it
// shows and the run's final sums.
#include <gtest/gtest.h>

#include <vector>

#include "game/Scoring.h"

using namespace cm;

TEST(ScoringRules, GateScoreIsTheKeptVolumeAgainstEightTenthsOfTheHoleClampedTo1Or300) {
  struct Case {
    float ratio;  // kept volume / hole volume
    float score;  // after clamping
  };
  const Case cases[] = {{1.0f, 300}, {0.8f, 300}, {0.64f, 240}, {0.54f, 202.5f},
                        {0.5f, 1},   {0.1f, 1},   {2.0f, 300}};
  for (Case c : cases) {
    float raw = Scoring::GateScore(c.ratio * 0.25f, 0.25f, 300, 0.8f);
    EXPECT_NEAR(raw, 375 * c.ratio, 1e-3f) << c.ratio;
    EXPECT_NEAR(Scoring::ClampGateScore(raw), c.score, 1e-3f) << c.ratio;
  }
  // The bounds: 200 stays, just under it is a bad pass, just over 300 is capped.
  EXPECT_FLOAT_EQ(Scoring::ClampGateScore(200), 200);
  EXPECT_FLOAT_EQ(Scoring::ClampGateScore(199.99f), 1);
  EXPECT_FLOAT_EQ(Scoring::ClampGateScore(300.01f), 300);
}

TEST(ScoringRules, TheCutMessageIsPerfectGoodOrBadByTheClampedScore) {
  struct Case {
    float score;
    int message;
  };
  for (Case c : {Case{300, 4}, Case{299.9f, 5}, Case{200.1f, 5}, Case{200, 6}, Case{1, 6}})
    EXPECT_EQ(Scoring::CutMessage(c.score), c.message) << c.score;
}

TEST(ScoringRules, FinalSumsCompoundPerfectPassesInTheirOrder) {
  struct Case {
    std::vector<float> scores;
    float max, score;  // 0 for the sums not checked exactly
    float ratio;
  };
  const Case cases[] = {
      {{250}, 765, 250, 250.0f / 765.0f},
      {{300, 300, 300}, 0, 0, 1.0f},
      {{300, 250, 300}, 2458.47f, 1778.25f, 0.72331f},
      {{250, 300, 300}, 0, 0, 0.7501f},
      {{300, 300, 250}, 0, 0, 0.7013f},
      {{200, 200}, 1587, 400, 400.0f / 1587.0f},
      {{1, 1, 1, 1}, 3378.56f, 4, 4.0f / 3378.56f},
  };
  for (const Case& c : cases) {
    Scoring::Final f = Scoring::FinalScore(c.scores);
    SCOPED_TRACE(testing::PrintToString(c.scores));
    if (c.max) {
      EXPECT_NEAR(f.max, c.max, 0.05f);
    }
    if (c.score) {
      EXPECT_NEAR(f.score, c.score, 0.05f);
    }
    EXPECT_NEAR(f.score / f.max, c.ratio, 2e-4f);
  }
  Scoring::Final none = Scoring::FinalScore({});
  EXPECT_EQ(none.max, 0);
  EXPECT_EQ(none.score, 0);
}
