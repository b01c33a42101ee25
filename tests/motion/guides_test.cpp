/*
 * Checks three helpers: how LookAt turns a facing child, which points Circle lays on its ellipse
 * and draws, and how Bezier prepares a line renderer. The LookAt tests build on PathFixture
 * because the turning rate depends on the follower's speed; the others create their own Engine and
 * objects.
 */
#include <gtest/gtest.h>

#include "motion/Bezier.h"
#include "motion/Circle.h"
#include "motion/DebugLines.h"
#include "PathFixture.h"

using namespace cm;
using namespace cm::test;

namespace {

class Facing : public PathFixture {
 protected:
  void SetUp() override {
    PathFixture::SetUp();
    goal = SceneObject::Create("Goal");
    goal->transform()->setPosition({10, 0, 0});  // 90 degrees to the right of +z
    engine.Frame(kDt);
  }
  // Resets the rotation first, so each call measures one frame's turn from the same 90 degree gap
  // and the results at different speeds can be compared.
  float TurnedAfterOneFrame(float moverSpeed) {
    facing->transform()->setRotation(Quaternion::identity());
    mom->speed = moverSpeed;
    look->target = goal->transform();
    engine.Frame(kDt);
    return Quaternion::Angle(Quaternion::identity(), facing->transform()->rotation());
  }
  SceneObject* goal = nullptr;
};

TEST_F(Facing, TurnsTowardTheTargetAtARateScaledByTheMoversSpeed) {
  // Factor frame time x 0.5 x mover speed: 1/24 of the way per frame at speed 5.
  float at5 = TurnedAfterOneFrame(5);
  // 90 / 24 is 3.75, so the window runs from 3.0 to about 3.94 degrees.
  EXPECT_GT(at5, 90.0f / 24 * 0.8f);
  EXPECT_LT(at5, 90.0f / 24 * 1.05f);
  float at10 = TurnedAfterOneFrame(10);
  EXPECT_NEAR(at10 / at5, 2.0f, 0.1f);
  EXPECT_EQ(TurnedAfterOneFrame(0), 0.0f);  // a stopped mover stops the turning

  // At about 1/24 of the remaining angle per frame, 300 frames leave far less than the 0.001
  // tolerance.
  mom->speed = 5;
  engine.RunFrames(300, kDt);
  ExpectNear(facing->transform()->forward(), {1, 0, 0});
}

TEST_F(Facing, WithoutATargetTheRotationStaysAndStartTargetResets) {
  Quaternion q = Quaternion::Euler(10, 40, 0);
  facing->transform()->setRotation(q);
  mom->speed = 5;
  engine.RunFrames(10, kDt);
  EXPECT_TRUE(facing->transform()->rotation() == q);

  look->target = goal->transform();
  look->StartTarget();
  EXPECT_FALSE(look->target);
  EXPECT_TRUE(facing->transform()->rotation() == Quaternion::identity());
}

TEST(CircleGuide, EllipseHasSegmentsSidesFromTheTopAndFollowsScaleAndTurn) {
  Engine e;
  SceneObject* o = SceneObject::Create("Guide");
  o->transform()->setPosition({1, 2, 3});
  o->transform()->setEulerAngles({0, 90, 0});  // local x is world -z
  o->transform()->setLocalScale({2, 1, 1});
  Circle* c = o->AddBehaviour<Circle>();
  // 32 sides plus a repeat of the first point make 33, so index 8 is a quarter turn. The reach
  // along local x is 4, which takes z from 3 to -1 there and to 7 at index 24.
  std::vector<Vector3> pts = c->EllipsePoints();
  ASSERT_EQ(pts.size(), 33u);
  ExpectNear(pts[0], {1, 3, 3});    // top: YRadius 1 along local y
  ExpectNear(pts[32], pts[0]);
  ExpectNear(pts[8], {1, 2, -1});   // a quarter round: XRadius 2 x scale 2 along local x
  ExpectNear(pts[16], {1, 1, 3});
  ExpectNear(pts[24], {1, 2, 7});

  // The line list and the enabled flag are shared state, so the test clears the list before and
  // after and switches drawing off again.
  DebugLines::Clear();
  DebugLines::enabled = true;
  c->Segments = 6;
  c->OnDebugDraw();
  DebugLines::enabled = false;
  ASSERT_EQ(DebugLines::lines().size(), 6u);
  EXPECT_EQ(DebugLines::lines()[0].color, Color::blue());
  ExpectNear(DebugLines::lines()[0].start, {1, 3, 3});
  ExpectNear(DebugLines::lines()[5].end, {1, 3, 3});
  DebugLines::Clear();
}

TEST(BezierPrep, CountsWholeSectionsAndSortsItsOwnRenderer) {
  Engine e;
  SceneObject* o = SceneObject::Create("Curve");
  LineRenderer* own = o->AddBehaviour<LineRenderer>();
  Bezier* b = o->AddBehaviour<Bezier>();
  for (int i = 0; i < 7; ++i) b->controlPoints.emplace_back(SceneObject::Create("cp")->transform());
  b->layerOrder = 4;
  e.Frame(0.02f);
  EXPECT_EQ(b->curveCount, 2);
  EXPECT_EQ(b->lineRenderer.get(), own);
  EXPECT_EQ(own->sortingLayerID, 4);
  EXPECT_FALSE(b->starting());

  // Init on another renderer: set up again, flagged for this frame only.
  LineRenderer* other = SceneObject::Create("Other")->AddBehaviour<LineRenderer>();
  b->lineRenderer = other;
  b->layerOrder = 7;
  // Nine entries give three sections and seven gave two, as whole-number division by three does;
  // (9 - 1) / 3 would give only 2.
  b->controlPoints.resize(9);
  b->Init();
  EXPECT_TRUE(b->starting());
  EXPECT_EQ(other->sortingLayerID, 7);
  EXPECT_EQ(own->sortingLayerID, 4);
  EXPECT_EQ(b->curveCount, 3);
  e.Frame(0.02f);
  EXPECT_FALSE(b->starting());
}

}  // namespace
