#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "motion/Circle.h"
#include "PathFixture.h"

using namespace cm;
using namespace cm::test;

namespace {

// The four curve elements at their grid places (cell top-edge middle at the origin, so the cell
// spans x in [-7.5, 7.5], z in [-15, 0]): where the element sits, its two points, and the cell
// corner each arc is centred on. The point named "...R" is the one the turn table expects.
struct Curve {
  const char* name;
  Vector3 origin;
  Vector3 rPoint;      // local
  Vector3 otherPoint;  // local
  Vector3 corner;      // world
};
const Curve kCurves[] = {
    {"CurveNull_TR", {0, 0, 0}, {0, 0, 0}, {-7.5f, 0, -7.5f}, {-7.5f, 0, 0}},
    {"CurveNull_TL", {0, 0, 0}, {0, 0, 0}, {7.5f, 0, -7.5f}, {7.5f, 0, 0}},
    {"CurveNull_BL", {0, 0, -15}, {0, 0, 0}, {7.5f, 0, 7.5f}, {7.5f, 0, -15}},
    {"CurveNull_BR", {0, 0, -15}, {-7.5f, 0, 7.5f}, {0, 0, 0}, {-7.5f, 0, -15}},
};
const Vector3 kCellCentre(0, 0, -7.5f);

struct Way {
  const Curve* curve;
  bool enterAtR;
  float inset;     // how far inside the cell the curve's points sit
  float approach;  // distance of the last straight point before the entry
};

// Printed in the test's listed name: the default prints the bytes, so the curve's address, and
// the name would change from build to build.
void PrintTo(const Way& w, std::ostream* os) {
  *os << w.curve->name << (w.enterAtR ? " from R" : " to R") << ", inset " << w.inset << ", approach "
      << w.approach;
}

std::string WayName(const testing::TestParamInfo<Way>& info) {
  const Way& w = info.param;
  std::string s = std::string(w.curve->name + 10) + (w.enterAtR ? "_fromR" : "_toR");
  if (w.inset > 0) s += "_inset";
  if (w.approach > 1) s += "_far";
  return s;
}

float DistanceToRay(Vector3 p, Vector3 origin, Vector3 dir) {
  float t = std::max(0.0f, Vector3::Dot(p - origin, dir));
  return Vector3::Distance(p, origin + dir * t);
}

class Turn : public PathFixture, public testing::WithParamInterface<Way> {};

TEST_P(Turn, SweepsAQuarterCircleAboutTheCellCornerAndHeadsOnBeyondTheExit) {
  const Way& w = GetParam();
  const Curve& c = *w.curve;
  Vector3 rWorld = c.origin + c.rPoint, otherWorld = c.origin + c.otherPoint;
  Vector3 edgeIn = w.enterAtR ? rWorld : otherWorld;
  Vector3 edgeOut = w.enterAtR ? otherWorld : rWorld;
  Vector3 din = (kCellCentre - edgeIn) / 7.5f;    // travel on the way in
  Vector3 dout = (edgeOut - kCellCentre) / 7.5f;  // travel on the way out
  Vector3 E = edgeIn + din * w.inset, X = edgeOut - dout * w.inset;
  Vector3 C = c.corner + din * w.inset - dout * w.inset;
  float radius = 7.5f - w.inset;

  SceneObject* element = SceneObject::Create(c.name);
  element->transform()->setPosition(c.origin);
  SceneObject* entry = Point(w.enterAtR ? "rotR" : "rot", E, element);
  SceneObject* exit = Point(w.enterAtR ? "rot" : "rotR", X, element);
  startPoint->transform()->setPosition(E - din * (w.approach + 7.5f));
  Point("in", E - din * w.approach);
  for (int i = 0; i < 5; ++i) Point("out", X + dout * (3.75f + 7.5f * i));
  SceneObject* guide = SceneObject::Create("Guide");
  guide->AddBehaviour<Circle>();

  Go();
  ASSERT_EQ(mom->targetkids.size(), 9u);
  ASSERT_EQ(mom->targetkids[2].get(), entry->transform());
  ASSERT_EQ(mom->targetkids[3].get(), exit->transform());

  for (int f = 0; f < 600 && !mom->rotating; ++f) engine.Frame(kDt);
  ASSERT_TRUE(mom->rotating);
  ExpectNear(mom->center, C);
  // A quarter turn in the follower's sense carries the entry onto the exit.
  ExpectNear(Quaternion::Euler(0, 90.0f * static_cast<float>(mom->dir), 0) * (E - C), X - C);
  ASSERT_TRUE(mom->cObj);
  ExpectNear(mom->cObj->transform()->position(), C);
  EXPECT_EQ(look->target.get(), mom->targetkids[4].get());
  EXPECT_EQ(mom->lookat.get(), mom->targetkids[4]->sceneObject());

  // Follow the turn; measure the mover's distance from the centre line (way in, arc, way out).
  Ref<SceneObject> pivot = mom->cObj;
  float worst = 0;
  int turnFrames = 0;
  while (mom->rotating && turnFrames < 1200) {
    engine.Frame(kDt);
    ++turnFrames;
    Vector3 p = mover->transform()->position();
    float arc = std::fabs(Vector3::Distance(p, C) - radius);
    float d = std::min({DistanceToRay(p, E, -din), arc, DistanceToRay(p, X, dout)});
    worst = std::max(worst, d);
  }
  ASSERT_FALSE(mom->rotating);
  ExpectNear(guide->transform()->position(), C);
  // About 90 degrees at 2 pi x 5 degrees per second, less the last 0.3 units of chord.
  EXPECT_NEAR(turnFrames * kDt, 90.0f / (2 * kPI * 5), 0.15f);
  EXPECT_EQ(mom->kidstep, 4);
  EXPECT_EQ(mom->target.get(), mom->targetkids[4]->sceneObject());
  EXPECT_EQ(look->target.get(), mom->targetkids[7].get());  // three beyond the new target
  engine.Frame(kDt);
  EXPECT_FALSE(pivot);   // the pivot and the entry riding on it are gone
  EXPECT_FALSE(mom->targetkids[2]);
  EXPECT_TRUE(exit->alive());

  for (int f = 0; f < 1200 && endLevelCalls == 0; ++f) {
    engine.Frame(kDt);
    Vector3 p = mover->transform()->position();
    worst = std::max(worst, DistanceToRay(p, X, dout));
  }
  ASSERT_EQ(endLevelCalls, 1);
  ExpectNear(mover->transform()->position(), X + dout * (3.75f + 7.5f * 3));
  ExpectNear(facing->transform()->forward(), dout, 0.02f);  // the bearer of LookAt faces the way ahead
  RecordProperty("worst", std::to_string(worst));
  if (w.approach < 1) {
    EXPECT_LT(worst, 0.5f);
  }
}

std::vector<Way> AllWays() {
  std::vector<Way> r;
  for (const Curve& c : kCurves)
    for (bool fromR : {true, false})
      for (auto [inset, approach] : {std::pair{0.0f, 0.5f}, {0.5f, 0.5f}, {0.5f, 4.25f}})
        r.push_back({&c, fromR, inset, approach});
  return r;
}

INSTANTIATE_TEST_SUITE_P(BothWaysThroughEachCurve, Turn, testing::ValuesIn(AllWays()), WayName);

using TurnEdge = PathFixture;

TEST_F(TurnEdge, TurnWithOnlyItsExitLeftEndsTheLevelAndARebuildClearsIt) {
  SceneObject* element = SceneObject::Create("CurveNull_TR");
  Point("rotR", {0, 0, -0.5f}, element);
  Point("rot", {-7, 0, -7.5f}, element);
  startPoint->transform()->setPosition({0, 0, 8});
  Go();
  for (int f = 0; f < 600 && endLevelCalls == 0; ++f) engine.Frame(kDt);
  ASSERT_EQ(endLevelCalls, 1);
  EXPECT_TRUE(mom->rotating);
  ASSERT_TRUE(mom->cObj);
  Ref<SceneObject> pivot = mom->cObj;

  // Next level: the old points go, new ones come, the path is rebuilt.
  SceneObject::Destroy(element);
  engine.Frame(kDt);
  Point("next", {0, 0, 2});
  mom->PopulateList();
  EXPECT_FALSE(mom->rotating);
  engine.Frame(kDt);
  EXPECT_FALSE(pivot);
  mom->speed = 5;
  mom->setStartmove(true);
  engine.RunFrames(3, kDt);
  EXPECT_EQ(startPoint->transform()->parent(), start->transform());  // not carried off by a pivot
  EXPECT_EQ(endLevelCalls, 2);  // two-point path: ends at the start point
}

TEST_F(TurnEdge, RebuildAfterAStopMidTurnLeavesTheOldEntryOutOfTheNewPath) {
  // The entry rides on the pivot, so the old level's teardown does not take it with its curve.
  SceneObject* element = SceneObject::Create("CurveNull_TR");
  Point("rotR", {0, 0, 0}, element);
  Point("rot", {-7.5f, 0, -7.5f}, element);
  Point("out", {-11.25f, 0, -7.5f});
  Point("out", {-18.75f, 0, -7.5f});
  startPoint->transform()->setPosition({0, 0, 0.5f});
  Go();
  engine.RunFrames(30, kDt);
  ASSERT_TRUE(mom->rotating);
  mom->setStartmove(false);  // a collision on the curve
  for (SceneObject* o : SceneObject::FindAllWithTag("ElPoints"))
    if (o->transform()->parent() != mom->cObj->transform()) SceneObject::Destroy(o);
  SceneObject::Destroy(element);
  engine.Frame(kDt);

  Point("a", {0, 0, -3});
  Point("b", {0, 0, -6});
  mom->PopulateList();
  EXPECT_EQ(OrderNames(), (std::vector<std::string>{"Point", "a_0", "b_1"}));
  engine.Frame(kDt);
  for (auto& t : mom->targetkids) EXPECT_TRUE(t);
}

TEST_F(TurnEdge, StoppingMidTurnFreezesTheTurnUntilMovementGoesOn) {
  SceneObject* element = SceneObject::Create("CurveNull_TR");
  Point("rotR", {0, 0, 0}, element);
  Point("rot", {-7.5f, 0, -7.5f}, element);
  Point("out", {-11.25f, 0, -7.5f});
  Point("out", {-18.75f, 0, -7.5f});
  startPoint->transform()->setPosition({0, 0, 0.5f});
  Go();
  engine.RunFrames(60, kDt);
  ASSERT_TRUE(mom->rotating);
  float yaw = mom->cObj->transform()->eulerAngles().y;
  mom->setStartmove(false);
  engine.RunFrames(30, kDt);
  EXPECT_FLOAT_EQ(mom->cObj->transform()->eulerAngles().y, yaw);
  mom->setStartmove(true);
  for (int f = 0; f < 600 && mom->rotating; ++f) engine.Frame(kDt);
  ASSERT_FALSE(mom->rotating);
  // Fewer than three points beyond the new target: the look-ahead stays on the one chosen at the entry.
  EXPECT_EQ(mom->kidstep, 3);
  EXPECT_EQ(look->target.get(), mom->targetkids[3].get());
  for (int f = 0; f < 600 && endLevelCalls == 0; ++f) engine.Frame(kDt);
  EXPECT_EQ(endLevelCalls, 1);
  EXPECT_FALSE(mom->rotating);
}

}  // namespace
