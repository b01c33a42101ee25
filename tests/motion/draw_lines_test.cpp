#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <utility>

#include "motion/DrawLines.h"
#include "motion/MotionHooks.h"
#include "PathFixture.h"
#include "tests/support/Boxes.h"

using namespace cm;
using namespace cm::test;

namespace {

// The 24-vertex unit cube: four vertices per face, each corner shared by three faces.
Mesh UnitCube() { return FacetedBox(); }

// Each pair becomes the y and z of a vertex, the two axes the outline keeps, so a pair (2, 0)
// comes back as the point (2, 0, 0). The default x is positive, which puts every vertex in the
// half that extraction keeps. No triangles are set, because these tests depend on the vertices
// alone.
Mesh Profile(const std::vector<Vector2>& yz, float x = 0.25f) {
  Mesh m;
  for (Vector2 p : yz) m.vertices.push_back({x, p.x, p.y});
  return m;
}

// The z part of the cross product of AB and AR: positive when r lies to the left of the way from a
// to b, zero when it is on the line. For a (0, 0), b (1, 0) and r (0, 1) it is 1.
float Cross(Vector3 a, Vector3 b, Vector3 r) { return (b.x - a.x) * (r.y - a.y) - (b.y - a.y) * (r.x - a.x); }

/// The search done the slow way, as a reference: the holder of the markers is turned so that B
/// stands straight above A, and every other marker must then lie to the left of A.
std::vector<std::pair<size_t, size_t>> TurningSearch(Transform* holder, const std::vector<Ref<Transform>>& m) {
  // The bounds may come in either order, and both ends are excluded, in x as well as in y.
  auto between = [](Vector3 a, Vector3 b, Vector3 c) {
    auto in = [](float lo, float hi, float v) { return (lo < v && v < hi) || (hi < v && v < lo); };
    return in(a.x, b.x, c.x) && in(a.y, b.y, c.y);
  };
  std::vector<std::pair<size_t, size_t>> found;
  for (size_t p = 0; p < m.size(); ++p)
    for (size_t q = 0; q < m.size(); ++q) {
      // The markers hang under the holder, so the turn left by the previous pair must be undone
      // before their positions are read again.
      holder->setRotation(Quaternion::FromToRotation(Vector3::up(), Vector3::up()));
      if (p == q) continue;
      Vector3 up = (m[p]->position() - m[q]->position()).normalized();
      holder->setRotation(Quaternion::FromToRotation(Vector3::up(), up));
      float e = holder->rotation().eulerAngles().z;
      // The angle e turns up onto the direction from B to A; undoing it and adding half a turn
      // makes A to B point up. With A at (0, 0) and B at (1, 0), e is 90, the holder is set to
      // -270, and B lands at (0, 1) relative to A.
      holder->setRotation(Quaternion::Euler(0, 0, -(e + 180)));
      Vector3 a = m[p]->position(), b = m[q]->position();
      bool rejected = false;
      for (size_t r = 0; r < m.size() && !rejected; ++r) {
        if (r == p || r == q) continue;
        Vector3 c = m[r]->position();
        // Once B is above A, left means a smaller x. A marker within 0.000001 of A's x counts as
        // aligned and rejects the pair only when it lies between the two ends; one beyond either
        // end does no harm.
        if (std::fabs(a.x - c.x) > 0.000001f && a.x <= c.x) rejected = true;
        if (std::fabs(a.x - c.x) <= 0.000001f && between(a, b, c)) rejected = true;
      }
      if (!rejected) found.emplace_back(p, q);
    }
  // Puts the holder back upright, so that the markers are not left in the turn of the last pair.
  holder->setRotation(Quaternion::identity());
  return found;
}

/// The square profile of the cube cut by a few random lines, keeping the larger side each time.
std::vector<Vector2> CutSquare(std::mt19937& rng, int cuts) {
  // The vertices go round in order and each cut keeps that order, which the area sum and the edge
  // points made from neighbouring corners rely on.
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<Vector2> poly = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  auto area = [](const std::vector<Vector2>& g) {
    float a = 0;
    for (size_t i = 0; i < g.size(); ++i) {
      Vector2 p = g[i], q = g[(i + 1) % g.size()];
      a += p.x * q.y - q.x * p.y;
    }
    // The shoelace sum is twice the signed area. An empty side gives 0, so a line that misses the
    // polygon leaves it whole.
    return std::fabs(a) / 2;
  };
  for (int c = 0; c < cuts; ++c) {
    Vector2 o(u(rng) * 0.3f, u(rng) * 0.3f), n(u(rng), u(rng));
    std::vector<Vector2> side[2];
    for (size_t i = 0; i < poly.size(); ++i) {
      Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
      float dp = (p.x - o.x) * n.x + (p.y - o.y) * n.y, dq = (q.x - o.x) * n.x + (q.y - o.y) * n.y;
      // Index 1 takes the corners with a negative distance, index 0 the rest, including those
      // exactly on the line.
      side[dp < 0].push_back(p);
      if ((dp < 0) != (dq < 0)) {
        // The signs differ here, so the divisor cannot be zero. With dp 0.3 and dq -0.1, t is
        // 0.75: the crossing lies three quarters of the way from p to q. It goes to both sides,
        // closing each of them.
        float t = dp / (dp - dq);
        Vector2 x(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t);
        side[0].push_back(x);
        side[1].push_back(x);
      }
    }
    poly = area(side[0]) >= area(side[1]) ? side[0] : side[1];
  }
  return poly;
}

// Sets up one controller with DrawLines, a line template and a lane. The template starts with five
// positions so that a test can see them cleared, and the lane is moved and turned so that local
// and world placement of the segments cannot be confused.
class Outline : public testing::Test {
 protected:
  void SetUp() override {
    MotionHooks::Reset();
    controller = SceneObject::Create("GameController");
    MotionHooks::controllerObject = [this] { return controller; };
    drl = controller->AddBehaviour<DrawLines>();
    SceneObject* t = SceneObject::Create("LineTemplate");
    lineTemplate = t->AddBehaviour<LineRenderer>();
    lineTemplate->useWorldSpace = false;
    lineTemplate->setPositionCount(5);
    drl->lr = lineTemplate;
    lane = SceneObject::Create("Lane");
    lane->transform()->setPosition({3, 1, 40});
    lane->transform()->setEulerAngles({0, 180, 0});
    engine.Frame(0.02f);
  }
  // The controllerObject hook captures this fixture, so it must not outlive the test.
  void TearDown() override { MotionHooks::Reset(); }

  /// Every segment has all other points strictly on its left, and the segments close one loop.
  void ExpectAnticlockwiseLoop() {
    // Equal counts show that no marker starts two segments; equal sets show that each marker that
    // starts one also ends one.
    std::set<const Transform*> starts, ends;
    for (const auto& l : drl->lines) {
      Vector3 a = l.A->position(), b = l.B->position();
      for (const auto& t : drl->transforms) {
        if (t.get() != l.A.get() && t.get() != l.B.get()) {
          EXPECT_GT(Cross(a, b, t->position()), 0) << a << b;
        }
      }
      starts.insert(l.A.get());
      ends.insert(l.B.get());
    }
    EXPECT_EQ(starts.size(), drl->lines.size());
    EXPECT_EQ(starts, ends);
  }

  Engine engine;
  SceneObject* controller = nullptr;
  SceneObject* lane = nullptr;
  DrawLines* drl = nullptr;
  LineRenderer* lineTemplate = nullptr;
};

TEST_F(Outline, CubeFrontFaceGivesFourAnticlockwiseCornerToCornerSegmentsUnderTheLane) {
  EXPECT_EQ(DrawLines::drl(), drl);
  drl->CreateNewMesh(UnitCube(), lane);

  ASSERT_EQ(drl->points.size(), 4u);
  for (Vector3 p : drl->points) {
    EXPECT_FLOAT_EQ(std::fabs(p.x), 0.5f);
    EXPECT_FLOAT_EQ(std::fabs(p.y), 0.5f);
    EXPECT_EQ(p.z, 0);
  }
  ASSERT_EQ(drl->transforms.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(drl->transforms[i]->sceneObject()->name, "point_0" + std::to_string(i));
    EXPECT_EQ(drl->transforms[i]->parent(), controller->transform());
    ExpectNear(drl->transforms[i]->position(), drl->points[i]);
  }
  ASSERT_EQ(drl->lines.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(drl->lines[i].A.get(), drl->transforms[i].get());  // ordered by the start's index
    // A length of 1 means a side of the square; a diagonal would measure about 1.414.
    EXPECT_FLOAT_EQ(Vector3::Distance(drl->lines[i].A->position(), drl->lines[i].B->position()), 1.0f);
  }
  ExpectAnticlockwiseLoop();

  EXPECT_EQ(lineTemplate->positionCount(), 0);
  ASSERT_EQ(drl->myLineRenderers.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    LineRenderer* r = drl->myLineRenderers[i];
    ASSERT_NE(r, lineTemplate);
    EXPECT_EQ(r->transform()->parent(), lane->transform());
    ExpectNear(r->transform()->localPosition(), {0, 0, 0});
    EXPECT_TRUE(r->transform()->localRotation() == Quaternion::identity());
    EXPECT_FALSE(r->useWorldSpace);
    ASSERT_EQ(r->positionCount(), 2);
    // The renderer does not use world space, so the marker's world coordinates are stored
    // unchanged as coordinates local to the lane.
    ExpectNear(r->GetPosition(0), drl->lines[i].A->position());
    ExpectNear(r->GetPosition(1), drl->lines[i].B->position());
  }
}

// The first and fourth vertices both flatten to (1, 1). The later one sets the place in the list,
// so (2, 0) comes first; the second vertex has a negative x and is dropped.
TEST_F(Outline, ExtractionKeepsTheFrontHalfFlattenedWithEachPointAtItsLastCopy) {
  Mesh m;
  m.vertices = {{0, 1, 1}, {-0.2f, 5, 5}, {0.4f, 2, 0}, {0.7f, 1, 1}, {0, -1, 2}};
  drl->GetMeshVerticles(m);
  ASSERT_EQ(drl->points.size(), 3u);
  EXPECT_TRUE(Vector3::Exactly(drl->points[0], {2, 0, 0}));
  EXPECT_TRUE(Vector3::Exactly(drl->points[1], {1, 1, 0}));
  EXPECT_TRUE(Vector3::Exactly(drl->points[2], {-1, 2, 0}));  // only at x = 0, still kept
}

TEST_F(Outline, PointsOnAStraightRunWithinTheWeldDistanceAreRemoved) {
  // A and B 2 apart and C h above the middle of AB: the tolerance is the weld distance times
  // the outline's larger side (2), and C goes only when it lies that near the run.
  struct Case {
    float weld;
    float h;
    size_t points;
  };
  const Case cases[] = {
      {0.003f, 0.0f, 2},    {0.003f, 0.005f, 2}, {0.003f, 0.007f, 3},
      {0.003f, 0.1f, 3},    // a real corner of a unit block (the house's top corners)
      {0.5f, 0.6f, 2},      // a larger weld distance takes more away
  };
  for (const Case& c : cases) {
    drl->weldDistance = c.weld;
    drl->CreateNewMesh(Profile({{0, 0}, {1, c.h}, {2, 0}}), lane);
    EXPECT_EQ(drl->points.size(), c.points) << "weld " << c.weld << ", h " << c.h;
    EXPECT_EQ(drl->lines.size(), c.points) << "weld " << c.weld << ", h " << c.h;
  }
  // A point on the line through two others but beyond them is an end, not a point of the run:
  // of a triangle with a point in the middle of its base, only that point goes.
  drl->weldDistance = 0.003f;
  drl->CreateNewMesh(Profile({{0, 0}, {1, 0}, {2, 0}, {1, 1}}), lane);
  ASSERT_EQ(drl->points.size(), 3u);
  EXPECT_EQ(drl->points[0], Vector3(0, 0, 0));
  EXPECT_EQ(drl->points[1], Vector3(2, 0, 0));
  EXPECT_EQ(drl->points[2], Vector3(1, 1, 0));
}

TEST_F(Outline, InnerPointsMakeNoSegments) {
  // A pentagon of radius 3 and its centre, which lies well off every diagonal.
  std::vector<Vector2> pentagon;
  for (int i = 0; i < 5; ++i) pentagon.push_back({3 * std::cos(i * 2 * kPI / 5), 3 * std::sin(i * 2 * kPI / 5)});
  // Going through the centre is at least 6 - 5.71 = 0.29 longer than a diagonal, so the reduction
  // keeps it as point 2. The search itself has to leave it out.
  pentagon.insert(pentagon.begin() + 2, {0.0f, 0.0f});
  drl->CreateNewMesh(Profile(pentagon), lane);
  ASSERT_EQ(drl->points.size(), 6u);
  ASSERT_EQ(drl->lines.size(), 5u);
  for (const auto& l : drl->lines) {
    EXPECT_NE(l.A.get(), drl->transforms[2].get());
    EXPECT_NE(l.B.get(), drl->transforms[2].get());
  }
  for (size_t i = 1; i < 5; ++i)
    EXPECT_LT(std::find_if(drl->transforms.begin(), drl->transforms.end(),
                           [&](auto& t) { return t.get() == drl->lines[i - 1].A.get(); }),
              std::find_if(drl->transforms.begin(), drl->transforms.end(),
                           [&](auto& t) { return t.get() == drl->lines[i].A.get(); }));
  ExpectAnticlockwiseLoop();
}

TEST_F(Outline, ANewOutlineReplacesEveryOldMarkerAndSegment) {
  drl->CreateNewMesh(UnitCube(), lane);
  std::vector<Ref<Transform>> oldMarkers = drl->transforms;
  std::vector<Ref<LineRenderer>> oldLines = drl->myLineRenderers;
  drl->CreateNewMesh(Profile({{0, 0}, {2, 0}, {0, 2}}), lane);
  // The old objects are looked at after a frame, which gives their destruction time to take
  // effect.
  engine.Frame(0.02f);
  for (auto& t : oldMarkers) EXPECT_FALSE(t);
  for (auto& r : oldLines) EXPECT_FALSE(r);
  EXPECT_EQ(drl->transforms.size(), 3u);
  EXPECT_EQ(drl->myLineRenderers.size(), 3u);
  EXPECT_EQ(lane->transform()->childCount(), 3);
  ExpectAnticlockwiseLoop();

  // Nothing in front: no points, no segments, and the old segments still go.
  Mesh back;
  back.vertices = {{-0.5f, 0, 0}, {-0.1f, 1, 1}};
  oldLines = drl->myLineRenderers;
  drl->CreateNewMesh(back, lane);
  engine.Frame(0.02f);
  EXPECT_TRUE(drl->points.empty());
  EXPECT_TRUE(drl->lines.empty());
  EXPECT_TRUE(drl->myLineRenderers.empty());
  for (auto& r : oldLines) EXPECT_FALSE(r);
  EXPECT_EQ(lane->transform()->childCount(), 0);
}

TEST_F(Outline, DirectSearchFindsTheSegmentsOfTheTurningSearchInItsOrder) {
  controller->transform()->setPosition({2, -1, 0.5f});  // the markers turn about the holder
  // Turns each segment into a pair of marker indices, the form the reference search returns.
  // Comparing the lists checks the order as well as the content, and a marker not found would get
  // an index past the end and fail to match.
  auto check = [&](const Mesh& m, const std::string& what) {
    drl->CreateNewMesh(m, lane);
    std::vector<std::pair<size_t, size_t>> direct;
    for (const auto& l : drl->lines) {
      auto index = [&](const Ref<Transform>& t) {
        return static_cast<size_t>(std::find(drl->transforms.begin(), drl->transforms.end(), t) -
                                   drl->transforms.begin());
      };
      direct.emplace_back(index(l.A), index(l.B));
    }
    EXPECT_EQ(direct, TurningSearch(controller->transform(), drl->transforms)) << what;
    EXPECT_EQ(direct.size(), drl->points.size()) << what;  // after the reduction every point is a corner
  };
  check(UnitCube(), "cube");
  check(Profile({{0, 0}, {2, 0}, {0, 2}}), "triangle");
  check(Profile({{0, 0}, {1, 3}}), "two points");
  std::vector<Vector2> hexagon;
  for (int i = 0; i < 6; ++i) hexagon.push_back({std::cos(i * kPI / 3), std::sin(i * kPI / 3)});
  check(Profile(hexagon), "hexagon");

  // The fixed seed repeats the same shapes on every run, so a failing round can be reproduced by
  // its number.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(0, 1);
  for (int round = 0; round < 60; ++round) {
    std::vector<Vector2> poly = CutSquare(rng, 1 + round % 4);
    Mesh m;
    for (size_t i = 0; i < poly.size(); ++i) {
      Vector2 p = poly[i], q = poly[(i + 1) % poly.size()];
      // Each corner at the front and the back, and a point along each edge.
      m.vertices.push_back({0.5f, p.x, p.y});
      // The back copy has a negative x and must be ignored. The edge point below has x from 0 to
      // 0.5, so it is extracted and must then be removed by the reduction, its detour being
      // practically zero.
      m.vertices.push_back({-0.5f, p.x, p.y});
      float t = u(rng);
      m.vertices.push_back({u(rng) * 0.5f, p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t});
    }
    check(m, "cut square, round " + std::to_string(round));
  }
}

}  // namespace
