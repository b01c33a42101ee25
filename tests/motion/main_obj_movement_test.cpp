/*
 * Drives the path follower frame by frame and checks the order it gives the path, its travel, its
 * keys and its corner lookup. Points must exist before the first frame, since the follower's start
 * builds the path then; Go runs that frame and only afterwards sets the speed and starts the
 * movement. The fixture's end-of-level hook counts its calls and stops the follower, which shows
 * the travel tests where a run ends.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "motion/Circle.h"
#include "PathFixture.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"

using namespace cm;
using namespace cm::test;

namespace {
using PathOrder = PathFixture;
using Travel = PathFixture;
}  // namespace

// From right_0 at x = 5, left is 10 away, rotR about 14.1 and far about 26.9, so left comes next;
// from there rotR is 10 away and far 25. rotR keeps its name but still uses up index 2, so far
// becomes far_3.
TEST_F(PathOrder, NearestNeighbourChainRenamesAndTakesTheFirstOfEqualDistances) {
  // Two points at equal distance from the start: the scene query's first one is taken.
  Point("right", {5, 0, 0});
  Point("left", {-5, 0, 0});
  SceneObject* curve = SceneObject::Create("CurveNull_TL");
  Point("rotR", {-5, 0, -10}, curve);
  Point("far", {-5, 0, -25});
  engine.Frame(kDt);  // the follower's start orders the path

  EXPECT_EQ(OrderNames(), (std::vector<std::string>{"Point", "right_0", "left_1", "rotR", "far_3"}));
  EXPECT_EQ(mom->kidstep, 0);
  EXPECT_EQ(mom->target.get(), startPoint);
  EXPECT_EQ(look->target.get(), mom->targetkids[1].get());
  EXPECT_TRUE(mom->tempkids.empty());

  // A rebuild of the same objects renames them again and starts over.
  mom->kidstep = 3;
  // Step and target are spoiled so that the checks below show PopulateList setting both. Suffixes
  // go onto the current name, so right_0 becomes right_0_0.
  mom->target = nullptr;
  mom->PopulateList();
  EXPECT_EQ(OrderNames(), (std::vector<std::string>{"Point", "right_0_0", "left_1_1", "rotR", "far_3_3"}));
  EXPECT_EQ(mom->kidstep, 0);
  EXPECT_EQ(mom->target.get(), startPoint);
}

TEST_F(PathOrder, TieGoesToQueryOrderNotToPosition) {
  Point("left", {-5, 0, 0});
  Point("right", {5, 0, 0});
  engine.Frame(kDt);
  EXPECT_EQ(OrderNames(), (std::vector<std::string>{"Point", "left_0", "right_1"}));
}

TEST_F(PathOrder, MissingStartObjectIsReportedAndThePathLeftEmpty) {
  MotionHooks::startObj = nullptr;
  Point("a", {0, 0, -5});
  LogCapture log;
  engine.Frame(kDt);
  EXPECT_TRUE(log.Contains("MotionHooks::startObj is not set", LogLevel::Error))
      << (log.lines().empty() ? "" : log.lines().back().text);
  EXPECT_TRUE(mom->targetkids.empty());
}

TEST_F(Travel, StraightRunAtSpeedEndsWhenTheLastPointBecomesTheTarget) {
  for (int i = 0; i < 4; ++i) Point("p", {0, 0, -3.75f - 7.5f * i});
  LogCapture log;
  Go();
  EXPECT_TRUE(log.Contains("<color=orange>StartMove: </color>True", LogLevel::Info));

  // First frame: arrival at the start point, then heading for p_0 with p_1 ahead.
  engine.Frame(kDt);
  EXPECT_EQ(mom->kidstep, 1);
  EXPECT_EQ(look->target.get(), mom->targetkids[2].get());
  float z = mover->transform()->position().z;
  engine.Frame(kDt);
  EXPECT_NEAR(mover->transform()->position().z, z - 5 * kDt, 1e-4f);  // speed x frame time

  float lowestZ = 0;
  // The run needs about 225 frames (3.75 seconds), so the limit of 600 only stops a follower that
  // never ends.
  for (int f = 0; f < 600 && endLevelCalls == 0; ++f) {
    engine.Frame(kDt);
    lowestZ = std::min(lowestZ, mover->transform()->position().z);
  }
  ASSERT_EQ(endLevelCalls, 1);
  // Ends on arriving at p_2, when p_3 becomes the target; p_3 is never travelled to.
  EXPECT_EQ(mom->kidstep, 4);
  EXPECT_EQ(mom->target->name, "p_3");
  ExpectNear(mover->transform()->position(), {0, 0, -18.75f});
  EXPECT_GE(lowestZ, -18.75f - 1e-4f);
  // 18.75 units at 5 per second.
  EXPECT_NEAR(static_cast<float>(endLevelFrame) * kDt, 1 * kDt + 18.75f / 5, 3 * kDt);
  EXPECT_TRUE(log.Contains("<color=orange>StartMove: </color>False", LogLevel::Info));
  // More frames after the stop show that the hook is not called again and the mover stays put.
  engine.RunFrames(30, kDt);
  EXPECT_EQ(endLevelCalls, 1);
  ExpectNear(mover->transform()->position(), {0, 0, -18.75f});
}

// Arriving at the start point makes only_0 the target, and as the last entry it ends the run
// before any movement.
TEST_F(Travel, TwoPointPathEndsOnReachingTheStartPoint) {
  Point("only", {0, 0, -10});
  Go();
  engine.Frame(kDt);
  EXPECT_EQ(endLevelCalls, 1);
  EXPECT_EQ(mom->target->name, "only_0");
  ExpectNear(mover->transform()->position(), startPoint->transform()->position());
}

TEST_F(Travel, PathOfOnlyTheStartPointEndsOnArrivalInsteadOfStalling) {
  Go();
  // Two units at 5 per second take 24 frames, so 40 leave room to arrive.
  mover->transform()->setPosition({0, 0, 2});
  engine.RunFrames(40, kDt);
  EXPECT_EQ(endLevelCalls, 1);
  ExpectNear(mover->transform()->position(), {0, 0, 0});
}

TEST_F(Travel, DestroyedPointIsPassedOverOneIndexPerFrame) {
  Point("a", {0, 0, -1});
  SceneObject* b = Point("b", {0, 0, -2});
  Point("c", {0, 0, -3});
  Point("d", {0, 0, -4});
  Go();
  // Destroyed after Go, so the path still has an entry for it at index 2, between a_0 at 1 and c_2
  // at 3.
  SceneObject::Destroy(b);
  engine.Frame(kDt);  // start point reached, heading for a_0
  ASSERT_EQ(mom->target->name, "a_0");
  engine.RunFrames(12, kDt);  // 1 unit at 5/s: arrival at a_0 on the 12th frame
  ASSERT_EQ(mom->kidstep, 2);  // b_1 is gone: nothing chosen this frame
  EXPECT_EQ(mom->target->name, "a_0");
  engine.Frame(kDt);
  EXPECT_EQ(mom->kidstep, 3);
  EXPECT_EQ(mom->target->name, "c_2");
  EXPECT_EQ(endLevelCalls, 0);
}

TEST_F(Travel, NoTargetDoesNothing) {
  Point("a", {0, 0, -5});
  Go();
  mom->target = nullptr;
  mover->transform()->setPosition({1, 2, 3});
  engine.RunFrames(5, kDt);
  ExpectNear(mover->transform()->position(), {1, 2, 3});
  EXPECT_EQ(mom->kidstep, 0);
}

TEST_F(Travel, SpaceRunsFastAndItsReleaseSetsFive) {
  for (int i = 0; i < 3; ++i) Point("p", {0, 0, -10.0f - 10 * i});
  // Starting at 7 shows that the release sets a fixed 5 and does not restore the earlier speed. At
  // 30 a frame covers 0.5 units, well short of the first point 10 away.
  Go(7);
  engine.Frame(kDt);  // at the start point
  float z = mover->transform()->position().z;
  Input::QueueKey(Key::Space, true);
  engine.Frame(kDt);
  EXPECT_EQ(mom->speed, 30);
  EXPECT_NEAR(mover->transform()->position().z, z - 30 * kDt, 1e-4f);
  Input::QueueKey(Key::Space, false);
  engine.Frame(kDt);
  EXPECT_EQ(mom->speed, 5);
}

TEST_F(Travel, KeyXLogsTheMeshVerticesAndBounds) {
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = {{0.5f, 0, 0}, {-1.25f, 2, 0}};
  mesh->RecalculateBounds();
  mom->currentMesh = mesh;
  // Runs the start frame before the capture begins, so only the key's output is counted: one x per
  // vertex, then the bounds.
  engine.Frame(kDt);
  LogCapture log;
  Input::QueueKey(Key::X, true);
  engine.Frame(kDt);
  ASSERT_EQ(log.lines().size(), 3u);
  EXPECT_EQ(log.lines()[0].text, "0.5");
  EXPECT_EQ(log.lines()[1].text, "-1.25");
  // Centre x is (0.5 - 1.25) / 2 = -0.375 and extent x is 1.75 / 2 = 0.875, printed with two
  // decimals.
  EXPECT_EQ(log.lines()[2].text,
            "center (-0.38, 1.00, 0.00), min (-1.25, 0.00, 0.00), max (0.50, 2.00, 0.00), extents (0.88, 1.00, 0.00)");
}

TEST(TurnTable, UnknownCornerCodeCentresOnTheOriginAtTheEntrysHeightAndKeepsTheSense) {
  for (const char* code : {"", "XX", "tl"}) {
    // The starting values 9 and -1 make it visible that the centre is overwritten while the sense
    // is left alone.
    Vector3 centre(9, 9, 9);
    int sense = -1;
    EXPECT_FALSE(MainObjMovement::TurnFor(code, true, {3, 2, 4}, {7, 2, 8}, centre, sense));
    EXPECT_TRUE(Vector3::Exactly(centre, {0, 2, 0}));
    EXPECT_EQ(sense, -1);
  }
}
