#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "slicing/Intersections.h"
#include "slicing/MeshError.h"
#include "TestMeshes.h"

using namespace cm;

namespace {
Plane Horizontal(float y) {
  Plane p;
  p.normal = {0, 1, 0};
  p.distance = -y;
  return p;
}

std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const MeshError& e) {
    return e.what();
  }
  return "";
}

// A source triangle loaded into two halves the way the cutter does it.
struct Split {
  std::vector<Vector3> v;
  std::vector<Vector3> n;
  std::vector<Vector2> uv;
  std::vector<int32_t> tri = {0, 1, 2};
  TempMesh pos{4}, neg{4};
  std::array<Vector3, 2> pair;
  Intersections in;

  explicit Split(std::vector<Vector3> verts, const Plane& plane) : v(std::move(verts)) {
    n.assign(v.size(), Vector3(0, 0, 1));
    for (size_t i = 0; i < v.size(); ++i) uv.push_back({static_cast<float>(i), 0});
    for (int i = 0; i < static_cast<int>(v.size()); ++i)
      (plane.GetDistanceToPoint(v[i]) >= 0 ? pos : neg).AddVertex(v, n, uv, i);
  }
  bool Run(const Plane& plane) { return in.TrianglePlaneIntersect(v, uv, tri, 0, plane, pos, neg, pair); }
};

int NewPoints(const TempMesh& m, size_t sourceCopies) { return static_cast<int>(m.vertices.size() - sourceCopies); }
}  // namespace

TEST(Intersections, BoundPlaneIntersectMissTouchCrossAndNaN) {
  Mesh cube = test::MakeCube();
  Vector3 n = Vector3(1, 1, 1).normalized();
  Plane corner;
  corner.normal = n;
  corner.distance = -(0.5f * std::fabs(n.x) + 0.5f * std::fabs(n.y) + 0.5f * std::fabs(n.z));
  Plane beyondCorner = corner;
  beyondCorner.distance -= 1e-4f;
  Plane nan = Horizontal(0);
  nan.distance = std::numeric_limits<float>::quiet_NaN();

  struct Case {
    const char* name;
    Plane plane;
    bool hit;
  } cases[] = {
      {"misses above", Horizontal(2), false},   {"touches top face", Horizontal(0.5f), true},
      {"through middle", Horizontal(0.1f), true}, {"touches corner", corner, true},
      {"just past corner", beyondCorner, false}, {"NaN distance", nan, false},
  };
  for (const Case& c : cases) EXPECT_EQ(Intersections::BoundPlaneIntersect(cube, c.plane), c.hit) << c.name;
}

TEST(Intersections, IntersectInterpolatesAndRefusesBadEdges) {
  Intersections in;
  Plane p = Horizontal(0);
  auto [point, uv] = in.Intersect(p, {2, 1, 0}, {4, -1, 2}, {0.2f, 1.0f}, {0.6f, 0.0f});
  EXPECT_NEAR(point.x, 3, 1e-6f);
  EXPECT_NEAR(point.y, 0, 1e-6f);
  EXPECT_NEAR(point.z, 1, 1e-6f);
  EXPECT_NEAR(uv.x, 0.4f, 1e-6f);
  EXPECT_NEAR(uv.y, 0.5f, 1e-6f);

  const std::string wrong = "Line-Plane intersect in wrong direction", outside = "Intersect outside of line";
  EXPECT_EQ(ErrorOf([&] { in.Intersect(p, {0, 1, 0}, {1, 1, 0}, {}, {}); }), wrong);   // parallel
  EXPECT_EQ(ErrorOf([&] { in.Intersect(p, {0, 1, 0}, {0, 2, 0}, {}, {}); }), wrong);   // plane behind
  EXPECT_EQ(ErrorOf([&] { in.Intersect(p, {0, 0, 0}, {0, -1, 0}, {}, {}); }), wrong);  // starts on it
  EXPECT_EQ(ErrorOf([&] { in.Intersect(p, {0, 1, 0}, {0, 1, 0}, {}, {}); }), wrong);   // zero length
  EXPECT_EQ(ErrorOf([&] { in.Intersect(p, {0, 2, 0}, {0, 1, 0}, {}, {}); }), outside); // past the end
}

TEST(Intersections, TriangleOnOneSideGoesWholeToThatHalf) {
  Plane p = Horizontal(0);
  // One vertex exactly on the plane counts as positive.
  Split s({{0, 0, 0}, {1, 1, 0}, {0, 2, 0}}, p);
  EXPECT_FALSE(s.Run(p));
  EXPECT_EQ(s.pos.triangles, (std::vector<int32_t>{0, 1, 2}));
  EXPECT_TRUE(s.neg.triangles.empty());

  Split below({{0, -1, 0}, {1, -1, 0}, {0, -2, 0}}, p);
  EXPECT_FALSE(below.Run(p));
  EXPECT_EQ(below.neg.triangles.size(), 3u);
  EXPECT_TRUE(below.pos.triangles.empty());
}

// Every position of the lone vertex, on either side: one triangle with two new points in the lone
// vertex's half, two triangles with three new points in the other, all wound like the source,
// covering its area; and the pair runs so that cross(second - first, f) points into the positive part.
TEST(Intersections, SplitEmitsThreeTrianglesAndAnOrientedPair) {
  Plane p = Horizontal(0);
  const std::vector<Vector3> base = {{0.2f, 1, 0.1f}, {1, -1, 0.3f}, {-1, -1.5f, -0.2f}};
  for (int lone = 0; lone < 3; ++lone) {
    for (bool lonePositive : {true, false}) {
      std::vector<Vector3> v(3);
      for (int k = 0; k < 3; ++k) {
        v[(lone + k) % 3] = base[k];
        if (!lonePositive) v[(lone + k) % 3].y = -v[(lone + k) % 3].y;
      }
      SCOPED_TRACE(testing::Message() << "lone " << lone << (lonePositive ? " positive" : " negative"));
      Split s(v, p);
      ASSERT_TRUE(s.Run(p));
      const TempMesh& loneHalf = lonePositive ? s.pos : s.neg;
      const TempMesh& pairHalf = lonePositive ? s.neg : s.pos;
      EXPECT_EQ(loneHalf.triangles.size(), 3u);
      EXPECT_EQ(NewPoints(loneHalf, 1), 2);
      EXPECT_EQ(pairHalf.triangles.size(), 6u);
      EXPECT_EQ(NewPoints(pairHalf, 2), 3);

      test::Dvec f = test::Cross(test::Sub(test::D(v[1]), test::D(v[0])), test::Sub(test::D(v[2]), test::D(v[0])));
      for (const TempMesh* h : {&s.pos, &s.neg}) {
        for (size_t i = 0; i < h->triangles.size(); i += 3) {
          test::Dvec a = test::D(h->vertices[h->triangles[i]]);
          test::Dvec g = test::Cross(test::Sub(test::D(h->vertices[h->triangles[i + 1]]), a),
                                     test::Sub(test::D(h->vertices[h->triangles[i + 2]]), a));
          EXPECT_GT(test::Dot(g, f), 0) << "triangle " << i / 3 << " flipped";
        }
      }
      EXPECT_NEAR(s.pos.surfacearea + s.neg.surfacearea, test::Len(f) / 2, 1e-5);

      for (const Vector3& q : s.pair) EXPECT_NEAR(q.y, 0, 1e-6f);
      test::Dvec inward = test::Cross(test::Sub(test::D(s.pair[1]), test::D(s.pair[0])), f);
      EXPECT_GT(inward.y, 0) << "pair points " << s.pair[0] << " -> " << s.pair[1];
      // A on edge lone-previous comes first exactly when the lone vertex is positive.
      Vector3 onPrevEdge = s.pair[lonePositive ? 0 : 1];
      Vector3 prev = v[(lone + 2) % 3], lv = v[lone];
      float t = lv.y / (lv.y - prev.y);
      EXPECT_NEAR(onPrevEdge.x, lv.x + (prev.x - lv.x) * t, 1e-5f);
    }
  }
}

TEST(Intersections, MidpointCrossingAveragesTheUvs) {
  Plane p = Horizontal(0);
  Split s({{0, 1, 0}, {1, -1, 0}, {-1, -1, 0}}, p);
  s.uv = {{0.2f, 0.8f}, {0.6f, 0.0f}, {1.0f, 0.4f}};
  ASSERT_TRUE(s.Run(p));
  // The lone positive vertex's triangle is (0, B, A): B on edge 0-1, A on edge 0-2.
  ASSERT_EQ(s.pos.uvs.size(), 3u);
  EXPECT_NEAR(s.pos.uvs[1].x, 0.4f, 1e-6f);
  EXPECT_NEAR(s.pos.uvs[1].y, 0.4f, 1e-6f);
  EXPECT_NEAR(s.pos.uvs[2].x, 0.6f, 1e-6f);
  EXPECT_NEAR(s.pos.uvs[2].y, 0.6f, 1e-6f);
}

// A positive lone vertex exactly on the plane is itself the crossing of both its edges: its own
// triangle collapses to that point (no area, zero normals), the other half gets the whole triangle
// as (P, A, N) beside a collapsed (N, A, B), and the outline piece has no length.
// Vertices on the plane put crossings on themselves, and the pieces they collapse are left out:
// each half gets only triangles with area, together the source triangle's, and no new point
// beyond those the kept pieces use.
TEST(Intersections, PiecesWithoutAreaAreNotWritten) {
  struct Case {
    const char* name;
    std::vector<Vector3> v;  // L first, then N, P
    size_t posTriangles, negTriangles, posNew, negNew;
  } cases[] = {
      {"lone positive vertex on the plane", {{0, 0, 0}, {1, -1, 0}, {-1, -1, 0}}, 0, 1, 0, 1},
      {"N on the plane, lone negative", {{0, -1, 0}, {1, 0, 0}, {-1, 1, 0}}, 1, 1, 1, 2},
      {"P on the plane, lone negative", {{0, -1, 0}, {1, 1, 0}, {-1, 0, 0}}, 1, 1, 2, 2},
      {"N and P on the plane, lone negative", {{0, -1, 0}, {1, 0, 0}, {-1, 0, 0}}, 0, 1, 0, 2},
  };
  const Plane p = Horizontal(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Split s(c.v, p);
    const size_t posCopies = s.pos.vertices.size(), negCopies = s.neg.vertices.size();
    ASSERT_TRUE(s.Run(p));
    EXPECT_EQ(s.pos.triangles.size(), 3 * c.posTriangles);
    EXPECT_EQ(s.neg.triangles.size(), 3 * c.negTriangles);
    EXPECT_EQ(NewPoints(s.pos, posCopies), static_cast<int>(c.posNew));
    EXPECT_EQ(NewPoints(s.neg, negCopies), static_cast<int>(c.negNew));
    EXPECT_EQ(test::ZeroAreaTriangles(s.pos) + test::ZeroAreaTriangles(s.neg), 0);
    const Vector3 cross = Vector3::Cross(c.v[1] - c.v[0], c.v[2] - c.v[1]);
    EXPECT_NEAR(s.pos.surfacearea + s.neg.surfacearea, 0.5f * cross.magnitude(), 1e-6f);
    for (const TempMesh* h : {&s.pos, &s.neg})
      for (size_t k = 0; k < h->triangles.size(); ++k)
        if (static_cast<size_t>(h->triangles[k]) >= (h == &s.pos ? posCopies : negCopies)) {
          EXPECT_NEAR(Vector3::Dot(h->normals[h->triangles[k]], cross.normalized()), 1.0f, 1e-6f);
        }
  }
}

// The exact triangles of a split, for every position of the lone vertex L (N next, P previous in
// winding order): (L, B, A) in L's half, then (P, A, N) and (N, A, B) in the other, with A on edge
// L-P and B on edge L-N and their uvs interpolated from L. A split along the other diagonal, or
// emitted in another order, has the same counts, winding and area and only shows here.
TEST(Intersections, SplitWritesLoneTriangleThenTheQuadAlongDiagonalNA) {
  Plane p = Horizontal(0);
  const std::vector<Vector3> base = {{0.2f, 1, 0.1f}, {1, -1, 0.3f}, {-1, -3, -0.2f}};
  for (int lone = 0; lone < 3; ++lone) {
    for (bool lonePositive : {true, false}) {
      std::vector<Vector3> v(3);
      for (int k = 0; k < 3; ++k) {
        v[(lone + k) % 3] = base[k];
        if (!lonePositive) v[(lone + k) % 3].y = -v[(lone + k) % 3].y;
      }
      SCOPED_TRACE(testing::Message() << "lone " << lone << (lonePositive ? " positive" : " negative"));
      const int L = lone, N = (lone + 1) % 3, P = (lone + 2) % 3;
      Split s(v, p);
      ASSERT_TRUE(s.Run(p));
      const TempMesh& loneHalf = lonePositive ? s.pos : s.neg;
      const TempMesh& pairHalf = lonePositive ? s.neg : s.pos;
      // Source copies sit in source order at the front of each half.
      auto copyOf = [&](int src) { return static_cast<int32_t>(src == std::min(N, P) ? 0 : 1); };

      auto onEdge = [&](int from, int to) {
        float t = v[from].y / (v[from].y - v[to].y);
        return std::pair{v[from] + (v[to] - v[from]) * t, s.uv[from].x + (s.uv[to].x - s.uv[from].x) * t};
      };
      auto [A, uA] = onEdge(L, P);
      auto [B, uB] = onEdge(L, N);
      auto expectPoint = [&](const TempMesh& h, int32_t id, Vector3 q, float u, const char* what) {
        EXPECT_NEAR((h.vertices[id] - q).magnitude(), 0, 1e-5f) << what;
        EXPECT_NEAR(h.uvs[id].x, u, 1e-5f) << what;
      };

      ASSERT_EQ(loneHalf.triangles, (std::vector<int32_t>{0, 1, 2}));
      expectPoint(loneHalf, 1, B, uB, "lone triangle, second point is B");
      expectPoint(loneHalf, 2, A, uA, "lone triangle, third point is A");

      ASSERT_EQ(pairHalf.triangles,
                (std::vector<int32_t>{copyOf(P), 2, copyOf(N), copyOf(N), 3, 4}));
      expectPoint(pairHalf, 2, A, uA, "(P, A, N)");
      expectPoint(pairHalf, 3, A, uA, "(N, A, B), A");
      expectPoint(pairHalf, 4, B, uB, "(N, A, B), B");
    }
  }
}

// The cut's crossing table: an edge met again, from either end and through copies of its end
// points (a seam: same positions, other indices, other uvs), gives the same crossing (point and
// number) with the uv of the asking triangle's own vertices and t measured from the first index.
TEST(Intersections, EdgeCopiesShareTheirCrossingButNotTheirUvs) {
  // Vertices 0, 1 and their copies 2, 3 straddle y = 0; vertex 4 makes a second edge from 0.
  const std::vector<Vector3> v = {{0, 1, 0}, {1, -3, 0}, {0, 1, 0}, {1, -3, 0}, {-1, -1, 0}};
  const std::vector<Vector2> uv = {{0, 0}, {1, 1}, {5, 5}, {6, 9}, {2, 2}};
  std::vector<float> d;
  for (const Vector3& p : v) d.push_back(p.y);
  Intersections in;
  in.BeginEdges(4);
  const Intersections::Crossing first = in.EdgeOf(0, 1, v.data(), uv.data(), d.data());
  EXPECT_NEAR(first.point.x, 0.25f, 1e-6f);
  EXPECT_NEAR(first.t, 0.25f, 1e-6f);
  EXPECT_NEAR(first.uv.x, 0.25f, 1e-6f);
  struct Case {
    int32_t i, j;
    float t;
    Vector2 uv;
  };
  for (const Case& c : {Case{1, 0, 0.75f, {0.25f, 0.25f}}, Case{2, 3, 0.25f, {5.25f, 6.0f}},
                        Case{3, 2, 0.75f, {5.25f, 6.0f}}, Case{0, 3, 0.25f, {1.5f, 2.25f}}}) {
    const Intersections::Crossing again = in.EdgeOf(c.i, c.j, v.data(), uv.data(), d.data());
    EXPECT_EQ(again.id, first.id) << c.i << "-" << c.j;
    EXPECT_TRUE(Vector3::Exactly(again.point, first.point)) << c.i << "-" << c.j;
    EXPECT_NEAR(again.t, c.t, 1e-6f) << c.i << "-" << c.j;
    EXPECT_NEAR(again.uv.x, c.uv.x, 1e-5f) << c.i << "-" << c.j;
    EXPECT_NEAR(again.uv.y, c.uv.y, 1e-5f) << c.i << "-" << c.j;
  }
  EXPECT_EQ(in.EdgeCount(), 1u);
  const Intersections::Crossing other = in.EdgeOf(0, 4, v.data(), uv.data(), d.data());
  EXPECT_NE(other.id, first.id);
  EXPECT_EQ(in.EdgeCount(), 2u);
}
