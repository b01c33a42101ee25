// The ghost's sign against what then happens: after random cuts (seeded), the pass or fail sign
// shown at the next gate is compared with whether the block, cut no further, gets through it.
// The runs collect the pluses, end levels through their crowns, restart after a wall, skip levels
// after a wall and right after a pass (its plus still lying ahead), and run at the usual frame
// rate and at low ones; nothing of a level left may lie in the next one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <random>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "content/CutPlanner.h"
#include "content/MeshBuilder.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Log.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/LayoutRect.h"
#include "ui/FinalSceneLogic.h"
#include "ui/PassMark.h"
#include "ui/RewardPickup.h"

namespace cm {
namespace {

Vector2 Centre(Button* b) { return b->rectTransform()->screenRect().center(); }

int TotalRuns() { return std::getenv("GHOST_RUNS") ? std::atoi(std::getenv("GHOST_RUNS")) : 500; }

// A frame rate and the runs made at it, cut into shards of their own seed and game, so they run
// side by side.
struct Rate {
  const char* name;
  float dt;
  float speed;  // the block's speed: three times the usual keeps the fast-frame runs short
  int shard, shards, runs;
};

// Printed in the test's listed name: the default would print the bytes, pointer and padding
// included, and the name would change from build to build.
void PrintTo(const Rate& r, std::ostream* os) { *os << r.name << " shard " << r.shard << " of " << r.shards; }

// Pickups in the scene that nobody has collected yet.
int LyingPickups(Engine& engine) {
  int n = 0;
  for (const auto& o : engine.scene().objects())
    if (!o->destroyPending() && o->GetBehaviour<RewardPickup>()) ++n;
  return n;
}

class GhostSign : public testing::TestWithParam<Rate> {};

TEST_P(GhostSign, AgreesWithThePassOrTheWallInAtLeast99PercentOfTheSeededRuns) {
  Log::SetEcho(std::getenv("CARVEMOOR_E2E_LOG") != nullptr);
  const Rate rate = GetParam();
  const int shard = rate.shard;
  Engine engine;
  GameApp app(engine);
  Autopilot::Options options;
  options.dt = rate.dt;
  Autopilot pilot(engine, app.scene(), options);
  const GameScene::Handles& scene = app.scene();
  std::mt19937 rng(20261222 + shard + static_cast<int>(1 / rate.dt) * 100);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  pilot.Step();
  // Cuts, ghosts and contacts do not depend on the speed while a frame moves the block little.
  Vars::movementSpeed = rate.speed;
  // Long enough for the block to reach the next gate at its speed.
  const float toNextGate = 20 * 15 / rate.speed;
  // Whole seconds in frames of this rate.
  auto frames = [&](float seconds) { return static_cast<int>(std::ceil(seconds / rate.dt)); };

  const int total = rate.runs;
  const int shardRuns = total / rate.shards + (shard < total % rate.shards ? 1 : 0);
  const int levels[] = {20, 21, 22, 23};  // six gates each
  int runs = 0, agree = 0, copyKept = 0, fits = 0, skips = 0, restarts = 0, ends = 0;
  std::vector<std::string> disagreements;
  int nextLevel = 0;
  bool skipped = false;  // the level to play is the one the skip prepared
  while (runs < shardRuns) {
    // Prepare a level and start it.
    if (!skipped) {
      Vars::currentLevel = levels[nextLevel++ % 4];
      GameController::gc->ReadData();
    }
    skipped = false;
    for (int i = 0; i < frames(0.34f); ++i) pilot.Step();  // the late call orders the new gates 0.1 s later
    ASSERT_TRUE(pilot.WaitFor([&] { return pilot.LevelReady(); }, 5));
    EXPECT_EQ(LyingPickups(engine), 0) << "a pickup of an earlier level lies in level " << Vars::currentLevel;
    GameController* gc = GameController::gc;
    const int gates = static_cast<int>(gc->Portals.size());
    pilot.Tap(Centre(scene.startButton));
    ASSERT_TRUE(pilot.WaitFor([] { return MainObjMovement::mom->startmove(); }, 1));
    // One level in three is carved as the autopilot carves, so that levels reach their end and
    // lay out their crowns.
    const bool carved = unit(rng) < 0.33f;
    for (int k = 0; k < gates && runs < shardRuns; ++k) {
      ASSERT_EQ(GameController::gate, k);
      pilot.WaitFor([&] { return k == 0 || pilot.DistanceFromGate(k - 1) > 8; }, toNextGate);
      // Random cuts: whole random lines, or the carving plan with a margin that may be too small.
      bool planned = carved || unit(rng) < 0.5f;
      // Below 0 the carved block is too big for the hole.
      float margin = carved ? 0.02f : -0.04f + 0.07f * unit(rng);
      int cuts = planned ? 12 : 1 + static_cast<int>(unit(rng) * 3);
      int made = 0;
      for (int c = 0; c < cuts; ++c) {
        pilot.WaitFor([] { return Autopilot::StraysGone(); }, 1.5f);
        if (pilot.DistanceFromGate(k) < 4) break;
        std::vector<Vector2> sil = pilot.BlockSilhouette();
        Vector2 a, b;
        if (planned) {
          auto plan = CutPlanner::PlanCuts(sil, pilot.HoleInBlockFrame(k), margin);
          if (plan.cuts.empty()) break;
          a = plan.cuts[0].a, b = plan.cuts[0].b;
        } else {
          float t = unit(rng) * 3.14159265f, d = (unit(rng) - 0.5f) * 0.7f;
          Vector2 n(std::cos(t), std::sin(t)), dir(-n.y, n.x);
          a = n * d - dir * 0.5f, b = n * d + dir * 0.5f;
        }
        Vector2 from, to;
        if (!pilot.SwipePoints(a, b, from, to)) continue;
        float before = MeshBuilder::SignedArea(sil);
        pilot.Swipe(from, to);
        if (MeshBuilder::SignedArea(pilot.BlockSilhouette()) < before - 1e-5f) ++made;
      }
      if (made == 0) {  // no cut, no new ghost: not a run; the uncut block meets the wall
        pilot.WaitFor([&] { return pilot.Collided() || GameController::gate > k; }, toNextGate);
        if (pilot.Collided()) break;
        continue;
      }
      // The ghost reports 0.2 s after it is made.
      for (int i = 0; i < frames(0.25f); ++i) pilot.Step();
      bool good = PassMark::goodS && PassMark::goodS->isShown();
      bool bad = PassMark::badS && PassMark::badS->isShown();
      ASSERT_NE(good, bad);
      bool keptCopy = gc->mainObj && gc->mainObj->HasTag("Player");
      // What happens at the gate: through it, or into its wall.
      pilot.WaitFor([&] { return pilot.Collided() || GameController::gate > k; }, toNextGate);
      if (!pilot.Collided()) pilot.WaitFor([&] { return pilot.Collided(); }, 0.5f);
      bool passed = !pilot.Collided();
      ++runs;
      fits += passed;
      copyKept += keptCopy;
      if (good == passed) {
        ++agree;
      } else {
        disagreements.push_back("level " + std::to_string(Vars::currentLevel) + " gate " + std::to_string(k) +
                                (good ? ": good sign, hit the wall" : ": bad sign, passed") +
                                (keptCopy ? " (the copy rode on)" : ""));
      }
      if (!passed) break;
      // Now and then the level is skipped right after a pass, its plus still lying ahead: the
      // skip video's reward prepares the next level (one of the four).
      if (k + 1 < gates && Vars::currentLevel < levels[3] && unit(rng) < 0.1f) {
        gc->RewardVideoEnd(Vars::videoSkipLevel);
        skipped = true;
        ++skips;
        break;
      }
    }
    // Leave the level: restart or skip after a wall, or run its end to the result screen.
    if (skipped) {
    } else if (pilot.Collided()) {
      pilot.WaitFor([&] { return scene.restartButton->sceneObject()->isShownInTree(); }, 2);
      if (Vars::currentLevel < levels[3] && unit(rng) < 0.3f) {
        gc->RewardVideoEnd(Vars::videoSkipLevel);
        skipped = true;
        ++skips;
      } else {
        pilot.Tap(Centre(scene.restartButton));
        ++restarts;
      }
    } else if (pilot.WaitFor([&] { return scene.continueButton->sceneObject()->isShownInTree(); }, 12)) {
      pilot.Tap(Centre(scene.continueButton));
      pilot.WaitFor([&] { return !scene.result->PanelFinal->isShown(); }, 3);
      ++ends;
    }
    for (int i = 0; i < frames(0.34f); ++i) pilot.Step();
  }
  std::printf("%s shard %d: ghost sign agreed in %d of %d runs (%d passed, %d with the copy riding on; %d skips, "
              "%d restarts, %d levels ended)\n",
              rate.name, shard, agree, runs, fits, copyKept, skips, restarts, ends);
  for (const auto& d : disagreements) std::printf("  %s\n", d.c_str());
  EXPECT_EQ(runs, shardRuns);
  EXPECT_GE(agree, shardRuns * 99 / 100);
  EXPECT_GT(fits, shardRuns / 10);         // the runs test both signs
  EXPECT_GT(runs - fits, shardRuns / 10);
  Log::SetEcho(true);
}

std::vector<Rate> Rates() {
  std::vector<Rate> r;
  for (int i = 0; i < 5; ++i) r.push_back({"60fps", 1.0f / 60, 15, i, 5, TotalRuns()});
  // The usual speed: at a low rate a frame already moves the block 0.4.
  for (int i = 0; i < 2; ++i) r.push_back({"12fps", 1.0f / 12, 5, i, 2, TotalRuns() / 5});
  for (int i = 0; i < 2; ++i) r.push_back({"15fps", 1.0f / 15, 5, i, 2, TotalRuns() / 5});
  return r;
}

INSTANTIATE_TEST_SUITE_P(Rates, GhostSign, testing::ValuesIn(Rates()),
                         [](const testing::TestParamInfo<Rate>& i) {
                           return std::string(i.param.name) + "_" + std::to_string(i.param.shard);
                         });

}  // namespace
}  // namespace cm
