#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "platform/core/Log.h"
#include "slicing/MeshCutter.h"
#include "slicing/MeshError.h"
#include "slicing/VolumeCalculation.h"
#include "TestMeshes.h"

using namespace cm;
using test::Measure;

namespace {
std::string ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const MeshError& e) {
    return e.what();
  }
  return "";
}

// Cap triangles are the ones whose three vertices all have uv (0, 0) and were added last.
struct Cap {
  std::vector<std::array<Vector3, 3>> tris;
  std::set<int32_t> vertexIds;
};
Cap CapOf(const TempMesh& m, int capTriangles) {
  Cap c;
  size_t first = m.triangles.size() - 3 * static_cast<size_t>(capTriangles);
  for (size_t i = first; i < m.triangles.size(); i += 3) {
    c.tris.push_back({m.vertices[m.triangles[i]], m.vertices[m.triangles[i + 1]], m.vertices[m.triangles[i + 2]]});
    for (int k = 0; k < 3; ++k) c.vertexIds.insert(m.triangles[i + k]);
  }
  return c;
}
int OnPlaneTriangles(const TempMesh& m, const Plane& p) {
  int n = 0;
  for (size_t i = 0; i < m.triangles.size(); i += 3) {
    bool all = true;
    for (int k = 0; k < 3; ++k) all = all && std::fabs(p.GetDistanceToPoint(m.vertices[m.triangles[i + k]])) < 1e-6f;
    n += all;
  }
  return n;
}

void ExpectClosed(const TempMesh& m) { EXPECT_TRUE(test::IsClosed(m)); }

const Plane kCubePlane(Vector3(0.3f, 1, 0.2f).normalized(), Vector3(0.1f, 0.05f, 0));
}  // namespace

TEST(MeshCutter, CubeCutGivesClosedHalvesWithQuadCapsFacingOut) {
  Mesh cube = test::MakeCube();
  MeshCutter cutter(256);
  ASSERT_TRUE(cutter.SliceMesh(cube, kCubePlane));
  const TempMesh& pos = cutter.PositiveMesh();
  const TempMesh& neg = cutter.NegativeMesh();

  EXPECT_NEAR(VolumeCalculation::Calc(test::ToMesh(pos)), 0.42f, 1e-5f);
  EXPECT_NEAR(VolumeCalculation::Calc(test::ToMesh(neg)), 0.58f, 1e-5f);
  ExpectClosed(pos);
  ExpectClosed(neg);

  // One quad per half: two cap triangles, four distinct corners on the plane.
  EXPECT_EQ(OnPlaneTriangles(pos, kCubePlane), 2);
  EXPECT_EQ(OnPlaneTriangles(neg, kCubePlane), 2);
  for (const TempMesh* half : {&pos, &neg}) {
    Cap cap = CapOf(*half, 2);
    std::vector<Vector3> corners;
    for (const auto& t : cap.tris)
      for (const Vector3& q : t) {
        EXPECT_NEAR(kCubePlane.GetDistanceToPoint(q), 0, 1e-6f);
        bool seen = false;
        for (const Vector3& c : corners) seen = seen || c == q;
        if (!seen) corners.push_back(q);
      }
    EXPECT_EQ(corners.size(), 4u);
    // Cap points are new vertices, used by no side triangle.
    for (size_t i = 0; i + 6 < half->triangles.size(); ++i) EXPECT_FALSE(cap.vertexIds.count(half->triangles[i]));
    for (int32_t id : cap.vertexIds) EXPECT_TRUE(half->uvs[id].x == 0 && half->uvs[id].y == 0);
    // Positive cap faces against the plane normal, negative along it; the stored normals agree.
    float sign = half == &pos ? -1.0f : 1.0f;
    for (size_t i = half->triangles.size() - 6; i < half->triangles.size(); ++i)
      EXPECT_NEAR(Vector3::Dot(half->normals[half->triangles[i]], kCubePlane.normal), sign, 1e-5f);
  }
  EXPECT_NEAR(pos.surfacearea, Measure(pos).area, 1e-5);
  EXPECT_NEAR(neg.surfacearea, Measure(neg).area, 1e-5);
}

Mesh Tetrahedron() {
  Mesh tet;
  tet.vertices = {{0, 1, 0}, {1, -0.5f, 0.3f}, {-0.8f, -0.5f, 0.6f}, {0.1f, -0.5f, -1}};
  tet.normals.assign(4, Vector3(0, 1, 0));
  tet.uv.assign(4, Vector2(0.5f, 0.5f));
  tet.triangles = {0, 1, 3, 0, 3, 2, 0, 2, 1, 1, 2, 3};
  tet.RecalculateBounds();
  return tet;
}

// The faceted cube's faces meet at seams of vertex copies with their own texture coordinates
// (face f's all lie in [f + 1, f + 2] here). A cut across the seams shares the crossing points
// between the faces, so the halves close, but every split vertex takes its uv from its own face:
// each triangle's three uvs come from one face, and none lies outside the face's square.
TEST(MeshCutter, SeamCrossingsKeepEachFacesOwnUvs) {
  Mesh cube = test::MakeCube();
  for (size_t i = 0; i < cube.uv.size(); ++i) cube.uv[i].x += static_cast<float>(i / 4 + 1);
  MeshCutter cutter(64);
  for (const Plane& plane : {kCubePlane, Plane(Vector3(1, 1, 1).normalized(), Vector3(0.1f, 0, 0)),
                             Plane(Vector3(-0.2f, 1, -0.7f).normalized(), Vector3(0, -0.3f, 0.2f))}) {
    ASSERT_TRUE(cutter.SliceMesh(cube, plane));
    for (const TempMesh* half : {&cutter.PositiveMesh(), &cutter.NegativeMesh()}) {
      ExpectClosed(*half);
      int sideTriangles = 0;
      for (size_t i = 0; i < half->triangles.size(); i += 3) {
        const Vector2 a = half->uvs[half->triangles[i]], b = half->uvs[half->triangles[i + 1]],
                      c = half->uvs[half->triangles[i + 2]];
        if (a.x == 0 && b.x == 0 && c.x == 0) continue;  // the cap
        ++sideTriangles;
        const float face = std::floor(std::min(a.x, std::min(b.x, c.x)));
        for (const Vector2 uv : {a, b, c}) {
          EXPECT_GE(uv.x, face) << "triangle " << i / 3 << " mixes faces";
          EXPECT_LE(uv.x, face + 1) << "triangle " << i / 3 << " mixes faces";
        }
      }
      EXPECT_GT(sideTriangles, 0);
    }
  }
}

TEST(MeshCutter, ThreeCornerOutlineGetsOneCapTrianglePerHalf) {
  Mesh tet = Tetrahedron();
  ASSERT_GT(Measure(tet).volume, 0);  // outward wound
  MeshCutter cutter(16);
  Plane plane;
  plane.distance = -0.5f;  // y = 0.5: a quarter of the way down from the apex
  ASSERT_TRUE(cutter.SliceMesh(tet, plane));
  const TempMesh& pos = cutter.PositiveMesh();
  EXPECT_EQ(OnPlaneTriangles(pos, plane), 1);
  EXPECT_EQ(OnPlaneTriangles(cutter.NegativeMesh(), plane), 1);
  ExpectClosed(pos);
  ExpectClosed(cutter.NegativeMesh());
  // The tip is the tetrahedron scaled by 1/3 about the apex.
  double whole = Measure(tet).volume;
  EXPECT_NEAR(Measure(pos).volume, whole / 27, 1e-6);
  EXPECT_NEAR(Measure(cutter.NegativeMesh()).volume, whole * 26 / 27, 1e-5);
}

TEST(MeshCutter, CubeCornerCutIsClosedAndKeepsTheVolume) {
  Mesh cube = test::MakeCube();
  MeshCutter cutter(16);  // smaller than the mesh: the lists grow as needed
  Plane plane(Vector3(1, 1, 1).normalized(), Vector3(0.5f, 0.5f, 0.3f));
  ASSERT_TRUE(cutter.SliceMesh(cube, plane));
  // The cut-off tetrahedron has legs of 0.2; its cap is equilateral with side 0.2 * sqrt 2.
  EXPECT_NEAR(VolumeCalculation::Calc(test::ToMesh(cutter.PositiveMesh())), 0.008f / 6, 1e-6f);
  EXPECT_NEAR(VolumeCalculation::Calc(test::ToMesh(cutter.NegativeMesh())), 1 - 0.008f / 6, 1e-5f);
  ExpectClosed(cutter.PositiveMesh());
  ExpectClosed(cutter.NegativeMesh());
  double capArea = 0;
  const TempMesh& pos = cutter.PositiveMesh();
  int capTris = OnPlaneTriangles(pos, plane);
  ASSERT_GE(capTris, 1);
  for (const auto& t : CapOf(pos, capTris).tris)
    capArea += test::Len(test::Cross(test::Sub(test::D(t[1]), test::D(t[0])), test::Sub(test::D(t[2]), test::D(t[0])))) / 2;
  EXPECT_NEAR(capArea, std::sqrt(3.0) / 4 * 0.08, 1e-6);
}

TEST(MeshCutter, PlanesThatDoNotCutReturnFalse) {
  MeshCutter cutter(64);
  Mesh cube = test::MakeCube();
  ASSERT_TRUE(cutter.SliceMesh(cube, kCubePlane));
  const size_t before = cutter.PositiveMesh().vertices.size();

  // Missing the bounds leaves the last result alone.
  Plane above;
  above.distance = -3;
  EXPECT_FALSE(cutter.SliceMesh(cube, above));
  EXPECT_EQ(cutter.PositiveMesh().vertices.size(), before);

  // Inside the bounds of a tetrahedron but past all its vertices: halves cleared.
  Mesh tet;
  tet.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  tet.normals.assign(4, Vector3(0, 1, 0));
  tet.uv.assign(4, Vector2());
  tet.triangles = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
  tet.RecalculateBounds();
  Plane far(Vector3(1, 1, 1).normalized(), Vector3(0.8f, 0.8f, 0.8f));
  ASSERT_TRUE(Intersections::BoundPlaneIntersect(tet, far));
  EXPECT_FALSE(cutter.SliceMesh(tet, far));
  EXPECT_TRUE(cutter.PositiveMesh().vertices.empty());
  EXPECT_EQ(cutter.NegativeMesh().vertices.size(), 4u);
  EXPECT_TRUE(cutter.NegativeMesh().triangles.empty());
  // The same with every vertex on the positive side.
  EXPECT_FALSE(cutter.SliceMesh(tet, far.flipped()));
  EXPECT_TRUE(cutter.NegativeMesh().vertices.empty());
}

TEST(MeshCutter, VerticesOnThePlaneArePositive) {
  Mesh cube = test::MakeCube();
  // An unused vertex exactly on y = 0.1 rides along with the positive half.
  cube.vertices.push_back({0.3f, 0.1f, 0.2f});
  cube.normals.push_back({0, 0, 1});
  cube.uv.push_back({0.25f, 0.75f});
  Plane plane;
  plane.distance = -0.1f;
  ASSERT_EQ(plane.GetDistanceToPoint(cube.vertices.back()), 0.0f);
  MeshCutter cutter(64);
  ASSERT_TRUE(cutter.SliceMesh(cube, plane));
  const TempMesh& pos = cutter.PositiveMesh();
  // The 12 upper cube vertices are copied first, then the extra one, in source order.
  ASSERT_GE(pos.vertices.size(), 13u);
  EXPECT_TRUE(Vector3::Exactly(pos.vertices[12], cube.vertices.back()));
  EXPECT_EQ(pos.uvs[12], Vector2(0.25f, 0.75f));
  for (const Vector3& v : cutter.NegativeMesh().vertices) EXPECT_FALSE(Vector3::Exactly(v, cube.vertices.back()));
}

TEST(MeshCutter, RaisesItsErrors) {
  MeshCutter cutter(32);
  EXPECT_EQ(ErrorOf([&] { cutter.GetFirstVertex(); }),
            "Error: Either the mesh has no vertices or GetFirstVertex was called before SliceMesh.");

  // A triangle index past the vertices.
  Mesh broken = test::MakeCube();
  broken.triangles[7] = 24;
  EXPECT_EQ(ErrorOf([&] { cutter.SliceMesh(broken, kCubePlane); }),
            "Triangle index 24 at position 7 is outside the source mesh (24 vertices).");

  // Two cubes on opposite sides and no triangle across the plane.
  Mesh two = test::MakeCube({0, 2, 0});
  Mesh lower = test::MakeCube({0, -2, 0});
  for (int32_t& t : lower.triangles) t += two.vertexCount();
  two.vertices.insert(two.vertices.end(), lower.vertices.begin(), lower.vertices.end());
  two.normals.insert(two.normals.end(), lower.normals.begin(), lower.normals.end());
  two.uv.insert(two.uv.end(), lower.uv.begin(), lower.uv.end());
  two.triangles.insert(two.triangles.end(), lower.triangles.begin(), lower.triangles.end());
  two.RecalculateBounds();
  EXPECT_EQ(ErrorOf([&] { cutter.SliceMesh(two, Plane()); }),
            "Error: if added pairs is empty, we should have returned false earlier");

  // A mesh without texture coordinates cannot be cut.
  Mesh bare = test::MakeCube();
  bare.uv.clear();
  EXPECT_THROW(cutter.SliceMesh(bare, kCubePlane), MeshError);

  // After any of these the next cut works.
  EXPECT_TRUE(cutter.SliceMesh(test::MakeCube(), kCubePlane));
  ExpectClosed(cutter.PositiveMesh());
}

TEST(MeshCutter, GetFirstVertexFollowsTheLatestMeshEvenWhenItMisses) {
  MeshCutter cutter(32);
  ASSERT_TRUE(cutter.SliceMesh(test::MakeCube(), kCubePlane));
  Mesh far = test::MakeCube({10, 20, 30});
  EXPECT_FALSE(cutter.SliceMesh(far, kCubePlane));
  EXPECT_TRUE(Vector3::Exactly(cutter.GetFirstVertex(), far.vertices[0]));
}

TEST(MeshCutter, OutlineThatCannotCloseLogsHuh) {
  // A lone triangle gives a single open segment: no loop, no corner, no cap.
  Mesh tri;
  tri.vertices = {{0, 1, 0}, {1, -1, 0}, {-1, -1, 0}};
  tri.normals.assign(3, Vector3(0, 0, -1));
  tri.uv.assign(3, Vector2());
  tri.triangles = {0, 1, 2};
  tri.RecalculateBounds();
  MeshCutter cutter(8);
  LogCapture log;
  ASSERT_TRUE(cutter.SliceMesh(tri, Plane()));
  EXPECT_EQ(log.Count("Huh?"), 1);
  EXPECT_EQ(cutter.PositiveMesh().triangles.size(), 3u);
  EXPECT_EQ(cutter.NegativeMesh().triangles.size(), 6u);

  log.Clear();
  ASSERT_TRUE(cutter.SliceMesh(test::MakeCube(), kCubePlane));
  EXPECT_EQ(log.Count("Huh?"), 0);
}

TEST(MeshCutter, SphereCutsAreClosedAndKeepTheVolume) {
  // Long outlines take the hashed chaining; every plane here gives one convex loop.
  Mesh sphere = test::MakeIcosphere(4);
  double whole = Measure(sphere).volume;
  ASSERT_GT(whole, 4.0);
  MeshCutter cutter(256);
  const Plane planes[] = {Plane(Vector3(0.3f, 1, 0.2f).normalized(), Vector3(0.01f, 0.02f, 0.03f)),
                          Plane(Vector3(-0.7f, 0.1f, 0.5f).normalized(), Vector3(0.3f, -0.2f, 0.1f)),
                          Plane(Vector3(0.05f, -0.2f, 1).normalized(), Vector3(0, 0, -0.8f))};
  for (const Plane& p : planes) {
    ASSERT_TRUE(cutter.SliceMesh(sphere, p));
    ExpectClosed(cutter.PositiveMesh());
    ExpectClosed(cutter.NegativeMesh());
    EXPECT_NEAR(Measure(cutter.PositiveMesh()).volume + Measure(cutter.NegativeMesh()).volume, whole, 1e-4 * whole);
  }
}

TEST(MeshCutter, CornerWithinRoundingOfThePlaneStaysInTheCap) {
  // The plane passes 1e-7 above the cube corner c, so the triangles where c is the lone positive
  // vertex give zero-length pieces of outline right at a real corner of the cap.
  Mesh cube = test::MakeCube();
  const Vector3 c(0.5f, 0.5f, 0.5f);
  for (Vector3 m : {Vector3(1, 1, -0.3f), Vector3(1, -0.3f, 1), Vector3(-0.3f, 1, 1)}) {
    Plane plane;
    plane.normal = m.normalized();
    plane.distance = -Vector3::Dot(plane.normal, c) + 1e-7f;
    ASSERT_GT(plane.GetDistanceToPoint(c), 0.0f);
    MeshCutter cutter(64);
    ASSERT_TRUE(cutter.SliceMesh(cube, plane));
    ExpectClosed(cutter.PositiveMesh());
    ExpectClosed(cutter.NegativeMesh());
    double v = Measure(cutter.PositiveMesh()).volume + Measure(cutter.NegativeMesh()).volume;
    EXPECT_NEAR(v, 1.0, 1e-5);
  }
}

TEST(MeshCutter, RecuttingWithinTheReservationKeepsItsStorage) {
  MeshCutter cutter(256);
  Mesh cube = test::MakeCube();
  ASSERT_TRUE(cutter.SliceMesh(cube, kCubePlane));
  const void* storage[] = {cutter.PositiveMesh().vertices.data(), cutter.PositiveMesh().triangles.data(),
                           cutter.NegativeMesh().normals.data(), cutter.NegativeMesh().uvs.data()};
  Plane other(Vector3(-0.4f, 0.2f, 1).normalized(), Vector3(0, 0, 0.1f));
  ASSERT_TRUE(cutter.SliceMesh(cube, other));
  const void* after[] = {cutter.PositiveMesh().vertices.data(), cutter.PositiveMesh().triangles.data(),
                         cutter.NegativeMesh().normals.data(), cutter.NegativeMesh().uvs.data()};
  for (int k = 0; k < 4; ++k) EXPECT_EQ(storage[k], after[k]) << k;
  ExpectClosed(cutter.PositiveMesh());
}

// A cube cut through its centre across the main diagonal has a hexagonal outline with corners at
// six edge midpoints. The positive cap is the zigzag (5,0,1), (5,1,4), (4,1,2), (4,2,3) over the
// corners in outline order, and each negative cap triangle is the positive one with its last two
// points swapped. A fan or any other triangulation closes the halves just as well.
TEST(MeshCutter, HexagonCapIsTheZigzagStripAndItsReversedCopy) {
  Mesh cube = test::MakeCube();
  const Plane plane(Vector3(1, 1, 1), Vector3(0, 0, 0));
  MeshCutter cutter(64);
  ASSERT_TRUE(cutter.SliceMesh(cube, plane));
  Cap pos = CapOf(cutter.PositiveMesh(), 4), neg = CapOf(cutter.NegativeMesh(), 4);
  ASSERT_EQ(OnPlaneTriangles(cutter.PositiveMesh(), plane), 4);

  // Corners in outline order, read off the strip's first triangles.
  const std::array<Vector3, 6> f = {pos.tris[0][1], pos.tris[0][2], pos.tris[2][2],
                                    pos.tris[3][2], pos.tris[1][2], pos.tris[0][0]};
  const int strip[4][3] = {{5, 0, 1}, {5, 1, 4}, {4, 1, 2}, {4, 2, 3}};
  for (int t = 0; t < 4; ++t)
    for (int k = 0; k < 3; ++k) {
      EXPECT_TRUE(Vector3::Exactly(pos.tris[t][k], f[strip[t][k]])) << "positive " << t << "," << k;
      EXPECT_TRUE(Vector3::Exactly(neg.tris[t][k], f[strip[t][k == 0 ? 0 : 3 - k]])) << "negative " << t << "," << k;
    }
  // Consecutive corners are neighbours on the hexagon (side 0.5 * sqrt 2), so the six are distinct
  // and in perimeter order.
  for (int k = 0; k < 6; ++k) {
    EXPECT_NEAR(Vector3::Distance(f[k], f[(k + 1) % 6]), std::sqrt(0.5f), 1e-5f) << k;
    float mid = 0;
    for (int a = 0; a < 3; ++a) mid = std::max(mid, std::fabs(f[k][a]));
    EXPECT_NEAR(mid, 0.5f, 1e-6f) << "corner " << k << " on a cube edge";
  }
}
