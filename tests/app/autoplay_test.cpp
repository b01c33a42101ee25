// The autopilot plays every built-in level headless, through the same pointer input as a player.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "content/LevelDifficulty.h"
#include "game/GameController.h"
#include "game/Progress.h"
#include "game/Vars.h"
#include "LevelPaths.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshDrawer.h"
#include "platform/services/LocalAppEventsService.h"

namespace cm {
namespace {

class AutoplayAll : public testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(std::getenv("CARVEMOOR_E2E_LOG") != nullptr); }
  void TearDown() override { Log::SetEcho(true); }
};

TEST_F(AutoplayAll, EveryBuiltInLevelIsPassedPerfectlyWithItsCrownsAndDiamonds) {
  LogCapture log;
  Engine engine;
  GameApp app(engine);
  Autopilot pilot(engine, app.scene());
  // Every frame: how far the block is from the centre line of the current level's path.
  std::vector<std::vector<test::PathElement>> paths;
  for (const auto& line : test::BuiltInLevels()) paths.push_back(test::WalkLevel(line));
  struct Sampler : EngineSystem {
    std::function<void()> f;
    void Render() override { f(); }
  } sampler;
  float worst = 0;
  int worstLevel = -1;
  // And when each level's run starts and the block reaches each wall (its nearest approach to
  // the gate while that gate is the next), to hold the measure's seconds against the game's.
  std::map<int, double> startedAt;
  std::map<int, std::map<int, std::pair<float, double>>> wallAt;  // level -> gate -> (distance, time)
  sampler.f = [&] {
    GameController* gc = GameController::gc;
    if (!gc || !gc->mainObj || !gc->mainObj->isShownInTree()) return;
    int level = Vars::currentLevel;
    if (level < 0 || level >= static_cast<int>(paths.size())) return;
    const Vector3 at = app.scene().mainObjParent->position();
    float d = test::DistanceFromPath(paths[level], at);
    if (d > worst) worst = d, worstLevel = level;
    const double now = (pilot.frames() + 1) * static_cast<double>(Autopilot::Options{}.dt);
    if (!startedAt.count(level) && MainObjMovement::mom && MainObjMovement::mom->startmove() &&
        Vector3::Distance(app.scene().mover->transform()->position(), MainObjMovement::mom->startPoz) > 1e-4f)
      startedAt[level] = now - Autopilot::Options{}.dt;  // it moved during this frame
    const int k = GameController::gate;
    if (k < static_cast<int>(gc->Portals.size()) && gc->Portals[k] && gc->Portals[k]->transform()->parent()) {
      Vector3 wall = gc->Portals[k]->transform()->parent()->position();
      float toWall = Vector3::Distance(Vector3(at.x, 0, at.z), Vector3(wall.x, 0, wall.z));
      auto& best = wallAt[level];
      if (!best.count(k) || toWall < best[k].first) best[k] = {toWall, now};
    }
  };
  engine.AddSystem(&sampler);
  // Let the start read the table; MaxLevel is then known.
  pilot.Step();
  const int levels = Vars::MaxLevel;
  ASSERT_GE(levels, 60);
  std::vector<Autopilot::LevelResult> results = pilot.Play(levels);
  const std::vector<std::string> lines = test::BuiltInLevels();
  double worstSeconds = 0;
  for (const auto& r : results) {
    SCOPED_TRACE("level " + std::to_string(r.level));
    // The cuts the measure counts are the cuts the autopilot makes, and its seconds the game's.
    EXPECT_EQ(r.cuts, LevelDifficulty::Measure(lines[r.level], Vars::movementSpeed).cuts);
    const auto windows = LevelDifficulty::GateWindows(lines[r.level], Vars::movementSpeed);
    ASSERT_EQ(static_cast<int>(windows.size()), r.gates);
    for (int k = r.level == 0 ? 1 : 0; k < r.gates; ++k) {  // level 0 waits for the lesson's tap
      ASSERT_TRUE(wallAt[r.level].count(k)) << "gate " << k;
      const double from = k == 0 ? startedAt[r.level]
                                 : wallAt[r.level][k - 1].second + LevelDifficulty::kPlusDistance / Vars::movementSpeed;
      const double measured = wallAt[r.level][k].second - from;
      EXPECT_NEAR(measured, windows[k].second, 0.05) << "gate " << k;
      worstSeconds = std::max(worstSeconds, std::fabs(measured - windows[k].second));
    }
    for (const auto& f : r.failures) ADD_FAILURE() << f;
    EXPECT_TRUE(r.completed);
    EXPECT_FALSE(r.collided);
    EXPECT_EQ(r.attempts, 1);
    EXPECT_GE(r.gates, 1);
    EXPECT_EQ(r.gatesPassed, r.gates);
    ASSERT_EQ(static_cast<int>(r.scores.size()), r.gates);
    for (float s : r.scores) EXPECT_EQ(s, 300.0f);
    EXPECT_EQ(r.crownsCollected, r.gates);  // every crown laid out is run into by the end animation
    EXPECT_FLOAT_EQ(r.finalScore, 1.0f);
    EXPECT_EQ(r.bonusDiamonds, 200);
  }
  ASSERT_EQ(static_cast<int>(results.size()), levels);
  engine.RemoveSystem(&sampler);
  EXPECT_LE(worst, 0.5f) << "on level " << worstLevel;
  std::printf("farthest from the path's centre line: %.3f (level %d); the measure's seconds off by at most %.3f s\n",
              worst, worstLevel, worstSeconds);
  for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i].level, static_cast<int>(i));
  // Every level's bonus, and the map's gift after every fourth level (the last one may still
  // wait for the map that follows).
  const int gifts = log.Count("gift: +" + std::to_string(Progress::kGiftDiamonds) + " diamonds");
  EXPECT_GE(gifts, (levels - 1) / Progress::kLevelsPerGift);
  EXPECT_LE(gifts, levels / Progress::kLevelsPerGift);
  EXPECT_EQ(Vars::diamonds, 200 * levels + Progress::kGiftDiamonds * gifts);
  // Advancing from the last playable level wraps to level 0: the empty last line is never played.
  EXPECT_EQ(Vars::currentLevel, 0);

  // App events: each level starts and completes; the tutorial once, on level 0; nothing fails.
  std::vector<std::string> expected = {"Level Started", "Tutorial Complete", "Level Complete"};
  for (int i = 1; i < levels; ++i) {
    expected.push_back("Level Started");
    expected.push_back("Level Complete");
  }
  EXPECT_EQ(app.appEvents().events(), expected);
}

// The first levels teach: level 0 is passed with a single cut and not without one; level 1
// asks for one again, higher on the block, and the next two for two and three cuts.
TEST_F(AutoplayAll, TheFirstLevelsNeedOneOneTwoAndThreeCuts) {
  Engine engine;
  GameApp app(engine);
  Autopilot pilot(engine, app.scene());
  pilot.Step();
  const int expected[] = {1, 1, 2, 3};
  std::vector<Autopilot::LevelResult> results = pilot.Play(4);
  ASSERT_EQ(results.size(), 4u);
  for (int level = 0; level < 4; ++level) {
    const Autopilot::LevelResult& r = results[level];
    SCOPED_TRACE("level " + std::to_string(level));
    for (const auto& f : r.failures) ADD_FAILURE() << f;
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.attempts, 1);
    EXPECT_EQ(r.cuts, expected[level]);
    for (float s : r.scores) EXPECT_EQ(s, 300.0f);
  }
  EXPECT_EQ(results[0].gates, 1);
  EXPECT_EQ(results[1].gates, 1);
}

TEST_F(AutoplayAll, TheFirstLevelIsNotPassedWithoutACut) {
  Engine engine;
  GameApp app(engine);
  Autopilot::Options o;
  o.uncarvedGateChance = 1;  // every gate met by the whole block
  o.attemptsPerLevel = 1;
  Autopilot pilot(engine, app.scene(), o);
  pilot.Step();
  ASSERT_EQ(Vars::currentLevel, 0);
  const Autopilot::LevelResult r = pilot.PlayLevel();
  EXPECT_EQ(r.cuts, 0);
  EXPECT_TRUE(r.collided);
  EXPECT_FALSE(r.completed);
  EXPECT_EQ(r.gatesPassed, 0);
}

// On every level, every frame: no wall that is drawn (not faded out) holds a corner or the
// centre of the main camera's near plane, so the screen never fills with a wall's faces.
TEST_F(AutoplayAll, TheCameraNeverEntersAWallThatIsDrawn) {
  Engine engine;
  GameApp app(engine);
  Autopilot pilot(engine, app.scene());
  struct Sampler : EngineSystem {
    std::function<void()> f;
    void Render() override { f(); }
  } sampler;
  int entered = 0, frames = 0, firstLevel = -1;
  std::string firstWall;
  sampler.f = [&] {
    Camera* cam = app.scene().mainCamera;
    if (!cam || !cam->sceneObject()->isShownInTree()) return;
    ++frames;
    Transform* t = cam->transform();
    const float n = cam->nearClipPlane, h = n * std::tan(cam->fieldOfView * 0.5f * Deg2Rad), w = h * cam->aspect();
    const Vector3 c = t->position() + t->forward() * n;
    const Vector3 points[] = {c, c + t->right() * w + t->up() * h, c + t->right() * w - t->up() * h,
                              c - t->right() * w + t->up() * h, c - t->right() * w - t->up() * h};
    for (SceneObject* wall : SceneObject::FindAllWithTag("Portal")) {
      auto* r = wall->GetBehaviour<MeshDrawer>();
      auto* mf = wall->GetBehaviour<MeshHolder>();
      if (!r || !r->enabled() || !mf || !mf->commonMesh || !r->sharedMaterial || r->sharedMaterial->color().a < 0.05f)
        continue;
      Bounds b = mf->commonMesh->bounds;
      b.extents = b.extents + Vector3(0.02f, 0.02f, 0.02f);
      for (Vector3 p : points)
        if (b.Contains(wall->transform()->WorldToLocal(p))) {
          if (entered++ == 0) firstLevel = Vars::currentLevel, firstWall = wall->name;
          return;
        }
    }
  };
  engine.AddSystem(&sampler);
  pilot.Step();
  const std::vector<Autopilot::LevelResult> results = pilot.Play(Vars::MaxLevel);
  engine.RemoveSystem(&sampler);
  ASSERT_EQ(static_cast<int>(results.size()), Vars::MaxLevel);
  for (const auto& r : results) EXPECT_TRUE(r.completed) << "level " << r.level;
  EXPECT_GT(frames, 1000);
  EXPECT_EQ(entered, 0) << "frames with the near plane inside a drawn wall; the first on level " << firstLevel
                        << " (" << firstWall << ")";
}

}  // namespace
}  // namespace cm
