// A hand-built level for the path follower: a start object with its "Point", a mover carrying
// MainObjMovement, a facing child carrying LookAt, and the game's end-of-level hook.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "motion/LookAt.h"
#include "motion/MainObjMovement.h"
#include "motion/MotionHooks.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace cm::test {

inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}

class PathFixture : public testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    MotionHooks::Reset();
    start = SceneObject::Create("Start");
    startPoint = SceneObject::Create("Point", start->transform());
    MotionHooks::startObj = [this] { return start; };
    // What GameController.EndLevel does to the follower.
    MotionHooks::EndLevel = [this] {
      ++endLevelCalls;
      endLevelFrame = Time::frameCount();
      mom->setStartmove(false);
      mom->speed = 0;
    };
    pivotTemplate = engine.templates().Create("Pivot");
    mover = SceneObject::Create("Mover");
    mom = mover->AddBehaviour<MainObjMovement>();
    mom->centarObj = pivotTemplate;
    facing = SceneObject::Create("Facing", mover->transform());
    look = facing->AddBehaviour<LookAt>();
  }
  void TearDown() override { MotionHooks::Reset(); }

  SceneObject* Point(const std::string& name, Vector3 pos, SceneObject* parent = nullptr) {
    SceneObject* p = SceneObject::Create(name, parent ? parent->transform() : nullptr);
    p->tag = "ElPoints";
    p->transform()->setPosition(pos);
    return p;
  }
  /// Orders the path (the follower's start) and sets it going at `speed` from the start point.
  void Go(float speed = 5) {
    mover->transform()->setPosition(startPoint->transform()->position());
    engine.Frame(kDt);
    mom->speed = speed;
    mom->setStartmove(true);
  }
  std::vector<std::string> OrderNames() const {
    std::vector<std::string> r;
    for (auto& t : mom->targetkids) r.push_back(t ? t->sceneObject()->name : "<gone>");
    return r;
  }

  Engine engine;
  SceneObject* start = nullptr;
  SceneObject* startPoint = nullptr;
  SceneObject* pivotTemplate = nullptr;
  SceneObject* mover = nullptr;
  SceneObject* facing = nullptr;
  MainObjMovement* mom = nullptr;
  LookAt* look = nullptr;
  int endLevelCalls = 0;
  int64_t endLevelFrame = -1;
};

}  // namespace cm::test
