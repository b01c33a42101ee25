/*
 * Pins down the conventions of the math library with values that can be checked by hand:
 * handedness and order of Euler angles, the ranges they read back in, tolerances, and what
 * degenerate input gives. Rotations are mostly judged by where they take the axes or by comparing
 * quaternions, since different angles can describe the same rotation.
 */
#include <gtest/gtest.h>

#include "platform/math/math.h"

using namespace cm;

namespace {
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}
}  // namespace

// The first row fixes the order of the turns: z, then x, then y. Right goes to (0, 1, 0) by the z
// turn of 90 and from there to (0, 0, -1) by the x turn of -90. With x first it would end at (0,
// 1, 0) instead.
TEST(Math, EulerFramesAreLeftHandedYUp) {
  struct Case {
    Vector3 euler, forward, right, up;
  } cases[] = {
      {{-90, 0, 90}, {0, 1, 0}, {0, 0, -1}, {-1, 0, 0}},
      {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{90, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
      {{0, 0, 90}, {0, 0, 1}, {0, 1, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    Quaternion q = Quaternion::Euler(c.euler);
    SCOPED_TRACE(testing::Message() << "euler " << c.euler);
    ExpectNear(q * Vector3::forward(), c.forward);
    ExpectNear(q * Vector3::right(), c.right);
    ExpectNear(q * Vector3::up(), c.up);
  }
}

// Angles are brought into one turn: -10 reads 350 and 450 reads 90.
TEST(Math, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vector3 in, out;
  } cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 450, 0}, {0, 90, 0}},
      {{0, -90, 0}, {0, 270, 0}},
  };
  // The tolerance is in degrees and wider than the default, as the trip through a quaternion and
  // back costs precision.
  for (const Case& c : cases) ExpectNear(Quaternion::Euler(c.in).eulerAngles(), c.out, 2e-3f);
  // Gimbal lock: z folds into y and reads 0.
  Vector3 e = Quaternion::Euler(90, 30, 20).eulerAngles();
  EXPECT_NEAR(e.x, 90, 1e-2);
  EXPECT_NEAR(e.z, 0, 1e-4);
  // The y angle is not checked by itself; the rebuilt rotation stands for it. With x at 90 the z
  // turn works against y, so 30 and 20 leave a y of 10.
  EXPECT_TRUE(Quaternion::Euler(e) == Quaternion::Euler(90, 30, 20));
  // The opposite pole: -90 reads as 270, and here the z turn adds to y, so 0 and 90 give 90.
  e = Quaternion::Euler(-90, 0, 90).eulerAngles();
  EXPECT_NEAR(e.x, 270, 1e-2);
  EXPECT_NEAR(e.z, 0, 1e-4);
  EXPECT_TRUE(Quaternion::Euler(e) == Quaternion::Euler(-90, 0, 90));
}

TEST(Math, LookRotationAndFromToOfKnownPairs) {
  ExpectNear(Quaternion::LookRotation({1, 0, 0}).eulerAngles(), {0, 90, 0}, 1e-3f);
  ExpectNear(Quaternion::LookRotation({0, 0, -1}).eulerAngles(), {0, 180, 0}, 1e-3f);
  // The second argument chooses the roll: forward stays put while up is turned to +x.
  Quaternion q = Quaternion::LookRotation({0, 0, 1}, {1, 0, 0});
  ExpectNear(q * Vector3::up(), {1, 0, 0});
  // Forward along up: still a rotation taking forward there.
  ExpectNear(Quaternion::LookRotation({0, 1, 0}) * Vector3::forward(), {0, 1, 0});
  // A zero direction has nothing to look along and gives the identity.
  EXPECT_TRUE(Quaternion::LookRotation({0, 0, 0}) == Quaternion::identity());

  // Covers the two special cases besides ordinary pairs: opposite vectors, whose cross product is
  // zero and gives no axis, and equal ones, which need no turn.
  struct Pair {
    Vector3 from, to;
  } pairs[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 0, -1}}, {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 1, 0}, {0, 1, 0}}};
  for (const Pair& p : pairs) {
    Quaternion r = Quaternion::FromToRotation(p.from, p.to);
    // The third pair has vectors of different lengths, and a rotation keeps length, so only
    // directions are compared.
    ExpectNear(r * p.from.normalized(), p.to.normalized());
    // Shortest: the turn angle equals the angle between the vectors.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), r), Vector3::Angle(p.from, p.to), 1e-2);
  }
}

TEST(Math, VectorRules) {
  // Vectors that are too short become zero instead of being scaled up: the limit lies between 1e-6
  // and 2e-5.
  EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized().x, 0.0f);
  EXPECT_FLOAT_EQ(Vector3(2e-5f, 0, 0).normalized().x, 1.0f);
  EXPECT_EQ(Vector3::Angle({0, 0, 0}, {1, 0, 0}), 0.0f);
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {0, 1, 0}), 90.0f, 1e-4);
  EXPECT_NEAR(Vector3::Angle({1, 0, 0}, {-1, 0, 0}), 180.0f, 1e-3);
  // Equality is approximate: a difference of 5e-6 still counts as equal, 2e-5 does not.
  EXPECT_TRUE(Vector3(1, 1, 1) == Vector3(1 + 5e-6f, 1, 1));
  EXPECT_FALSE(Vector3(1, 1, 1) == Vector3(1 + 2e-5f, 1, 1));
  ExpectNear(Vector3::Cross({1, 0, 0}, {0, 1, 0}), {0, 0, 1});
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), {3, 0, 0});
  // The step of 3 is longer than the remaining distance of 1, so it stops at the target and does
  // not overshoot.
  ExpectNear(Vector3::MoveTowards({0, 0, 0}, {1, 0, 0}, 3), {1, 0, 0});
  // The factor is clamped to the range 0 to 1, so 2 gives the end point; the quaternion version
  // below clamps at both ends.
  ExpectNear(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2), {10, 0, 0});
  Quaternion a = Quaternion::Euler(0, 0, 0), b = Quaternion::Euler(0, 90, 0);
  EXPECT_TRUE(Quaternion::Lerp(a, b, 1.5f) == b);
  EXPECT_TRUE(Quaternion::Lerp(a, b, -1) == a);
  EXPECT_NEAR(Quaternion::Lerp(a, b, 0.5f).eulerAngles().y, 45.0f, 1e-3);
}

TEST(Math, PlaneKeepsUnnormalizedDistanceAndRaysNeedPositiveHits) {
  Plane p(Vector3(0, 2, 0), Vector3(0, 3, 0));
  ExpectNear(p.normal, {0, 1, 0});
  EXPECT_FLOAT_EQ(p.distance, -6.0f);  // -(m . p) with m = (0, 2, 0)
  // With a distance of -6 the dividing height is y = 6, not the y = 3 of the point passed in: 6 -
  // 6 is 0 and counts as the positive side, 5.9 - 6 is negative.
  EXPECT_TRUE(p.GetSide({0, 6, 0}));
  EXPECT_FALSE(p.GetSide({0, 5.9f, 0}));
  Plane q(Vector3(0, 1, 0), Vector3(0, 1, 0));
  EXPECT_TRUE(q.GetSide({0, 1, 0}));  // on the plane counts as positive
  float h = 0;
  // From y = 5 straight down to the plane at y = 1 gives a hit distance of 4.
  EXPECT_TRUE(q.Raycast(Ray({0, 5, 0}, {0, -1, 0}), h));
  EXPECT_FLOAT_EQ(h, 4.0f);
  EXPECT_FALSE(q.Raycast(Ray({0, 5, 0}, {0, 1, 0}), h));  // behind the origin
  EXPECT_FALSE(q.Raycast(Ray({0, 1, 0}, {0, -1, 0}), h));  // h == 0
  EXPECT_FALSE(q.Raycast(Ray({0, 5, 0}, {1, 0, 0}), h));   // parallel
}

TEST(Math, MatrixInverseAndBounds) {
  // Unequal scales combined with a turn about all three axes, so an inverse that undid the parts
  // in the wrong order would not bring the point back.
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
  Vector3 p(0.3f, -1.2f, 5);
  ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p, 1e-4f);
  // The box starts as a single point at the origin, which stays part of it. The corners become
  // (-1, 0, 0) and (1, 2, 3), giving the center (0, 1, 1.5) and extents of half the size.
  Bounds b({0, 0, 0}, {0, 0, 0});
  b.Encapsulate({1, 2, 3});
  b.Encapsulate({-1, 0, 0});
  ExpectNear(b.center, {0, 1, 1.5f});
  ExpectNear(b.extents, {1, 1, 1.5f});
}
