// The ghost's sign against what then happens: after random cuts (seeded), the pass or fail sign
// shown at the next gate is compared with whether the block, cut no further, gets through it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "content/CutPlanner.h"
#include "content/MeshBuilder.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/LayoutRect.h"
#include "ui/FinalSceneLogic.h"
#include "ui/PassMark.h"

namespace cm {
namespace {

Vector2 Centre(Button* b) { return b->rectTransform()->screenRect().center(); }

// The 500 runs are cut into shards of their own seed and game, so they run side by side.
constexpr int kShards = 5;

int TotalRuns() { return std::getenv("GHOST_RUNS") ? std::atoi(std::getenv("GHOST_RUNS")) : 500; }

class GhostSign : public testing::TestWithParam<int> {};

TEST_P(GhostSign, AgreesWithThePassOrTheWallInAtLeast99PercentOfTheSeededRuns) {
  Log::SetEcho(std::getenv("CARVEMOOR_E2E_LOG") != nullptr);
  const int shard = GetParam();
  Engine engine;
  GameApp app(engine);
  Autopilot pilot(engine, app.scene());
  const GameScene::Handles& scene = app.scene();
  std::mt19937 rng(20261222 + shard);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  pilot.Step();
  // Three times the usual speed keeps the test short; cuts, ghosts and contacts do not depend on it.
  Vars::movementSpeed = 15;

  const int total = TotalRuns();
  const int shardRuns = total / kShards + (shard < total % kShards ? 1 : 0);
  const int levels[] = {20, 21, 22, 23};  // six gates each
  int runs = 0, agree = 0, copyKept = 0, fits = 0;
  std::vector<std::string> disagreements;
  int nextLevel = 0;
  while (runs < shardRuns) {
    // Prepare a level and start it.
    Vars::currentLevel = levels[nextLevel++ % 4];
    GameController::gc->ReadData();
    for (int i = 0; i < 20; ++i) pilot.Step();  // the late call orders the new gates 0.1 s later
    ASSERT_TRUE(pilot.WaitFor([&] { return pilot.LevelReady(); }, 5));
    GameController* gc = GameController::gc;
    const int gates = static_cast<int>(gc->Portals.size());
    pilot.Tap(Centre(scene.startButton));
    ASSERT_TRUE(pilot.WaitFor([] { return MainObjMovement::mom->startmove(); }, 1));
    for (int k = 0; k < gates && runs < shardRuns; ++k) {
      ASSERT_EQ(GameController::gate, k);
      pilot.WaitFor([&] { return k == 0 || pilot.DistanceFromGate(k - 1) > 8; }, 20);
      // Random cuts: whole random lines, or the carving plan with a margin that may be too small.
      bool planned = unit(rng) < 0.5f;
      float margin = -0.04f + 0.07f * unit(rng);  // below 0 the carved block is too big for the hole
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
        pilot.WaitFor([&] { return pilot.Collided() || GameController::gate > k; }, 20);
        if (pilot.Collided()) break;
        continue;
      }
      // The ghost reports 0.2 s after it is made.
      for (int i = 0; i < 15; ++i) pilot.Step();
      bool good = PassMark::goodS && PassMark::goodS->activeSelf();
      bool bad = PassMark::badS && PassMark::badS->activeSelf();
      ASSERT_NE(good, bad);
      bool keptCopy = gc->mainObj && gc->mainObj->CompareTag("Player");
      // What happens at the gate: through it, or into its wall.
      pilot.WaitFor([&] { return pilot.Collided() || GameController::gate > k; }, 20);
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
    }
    // Leave the level: restart after a wall, or run its end to the result screen.
    if (pilot.Collided()) {
      pilot.WaitFor([&] { return scene.restartButton->sceneObject()->activeInHierarchy(); }, 2);
      pilot.Tap(Centre(scene.restartButton));
    } else if (pilot.WaitFor([&] { return scene.continueButton->sceneObject()->activeInHierarchy(); }, 12)) {
      pilot.Tap(Centre(scene.continueButton));
      pilot.WaitFor([&] { return !scene.result->PanelFinal->activeSelf(); }, 3);
    }
    for (int i = 0; i < 20; ++i) pilot.Step();
  }
  std::printf("shard %d: ghost sign agreed in %d of %d runs (%d passed, %d with the copy riding on)\n", shard, agree,
              runs, fits, copyKept);
  for (const auto& d : disagreements) std::printf("  %s\n", d.c_str());
  EXPECT_EQ(runs, shardRuns);
  EXPECT_GE(agree, shardRuns * 99 / 100);
  EXPECT_GT(fits, shardRuns / 10);         // the runs test both signs
  EXPECT_GT(runs - fits, shardRuns / 10);
  Log::SetEcho(true);
}

INSTANTIATE_TEST_SUITE_P(Shards, GhostSign, testing::Range(0, kShards));

}  // namespace
}  // namespace cm
