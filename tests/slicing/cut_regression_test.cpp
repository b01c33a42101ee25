// Cuts that once went wrong, each named after what it shows. The solids are kept exactly as they
// were found (hexadecimal floats); the true volumes come from clipping them in double precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ClipOracle.h"
#include "platform/core/Log.h"
#include "slicing/MeshCutter.h"
#include "slicing/MeshError.h"
#include "TestMeshes.h"

using namespace cm;

namespace {
Mesh MeshOf(std::vector<Vector3> vertices, std::vector<int32_t> triangles) {
  Mesh m;
  m.vertices = std::move(vertices);
  m.triangles = std::move(triangles);
  m.normals.assign(m.vertices.size(), Vector3(0, 1, 0));
  m.uv.assign(m.vertices.size(), Vector2(0.5f, 0.5f));
  m.RecalculateBounds();
  return m;
}

Plane PlaneOf(float nx, float ny, float nz, float d) {
  Plane p;
  p.normal = Vector3(nx, ny, nz);
  p.distance = d;
  return p;
}

// Both halves closed, each within 1e-5 of its true volume (or 1e-7 absolute, for a half that
// holds next to nothing), no "Huh?", no triangle without area.
void ExpectExactCut(const Mesh& m, const Plane& plane) {
  const test::SideVolumes truth = test::ClippedVolumes(m, plane);
  MeshCutter cutter(256);
  LogCapture log;
  ASSERT_TRUE(cutter.SliceMesh(m, plane));
  EXPECT_EQ(log.Count("Huh?"), 0);
  EXPECT_TRUE(test::IsClosedAfterWelding(cutter.PositiveMesh(), 1e-4, 1e-5f));
  EXPECT_TRUE(test::IsClosedAfterWelding(cutter.NegativeMesh(), 1e-4, 1e-5f));
  EXPECT_NEAR(test::Measure(cutter.PositiveMesh()).volume, truth.positive, std::max(1e-5 * truth.positive, 1e-7));
  EXPECT_NEAR(test::Measure(cutter.NegativeMesh()).volume, truth.negative, std::max(1e-5 * truth.negative, 1e-7));
  EXPECT_EQ(test::ZeroAreaTriangles(cutter.PositiveMesh()), 0);
  EXPECT_EQ(test::ZeroAreaTriangles(cutter.NegativeMesh()), 0);
}
}  // namespace

// A plane at a small angle to a face of an 11-point hull: the two triangles on each crossed edge
// used to compute its crossing apart, the outline did not close and the small half came out 31
// times its volume.
TEST(CutRegression, ElevenPointHullCutAtASmallAngle) {
  const Mesh hull = MeshOf(
     {
       {0x1.8a4084p-1, 0x1.d40beap-3, -0x1.175fe2p-1}, {-0x1.c0532cp-1, 0x1.290e62p-1, -0x1.0cd8eap+0},
       {-0x1.8094ecp-2, -0x1.a29b5ap-5, 0x1.ab8e82p-2}, {-0x1.fb7b62p-1, 0x1.702352p-2, 0x1.761d22p-1},
       {0x1.5c1cep-4, -0x1.aa0b06p-2, -0x1.3ca4bp-1}, {-0x1.0ca858p-2, 0x1.4254p-2, -0x1.80a812p-5},
       {-0x1.14e6acp-1, 0x1.9927eep-2, 0x1.a039d8p-3}, {0x1.ee8ea4p-1, 0x1.cd533p-4, 0x1.0de55cp+0},
       {0x1.aeb1cp-1, -0x1.06f75ap-1, -0x1.ca9f76p-3}, {-0x1.8ce59cp-2, -0x1.31da8p-7, 0x1.3f979ap+0},
       {0x1.daa6fp-3, 0x1.f59c1cp-4, 0x1.002908p+0}},
     {
      0, 4, 1, 0, 1, 7, 0, 8, 4, 0, 7, 8, 1, 4, 3, 1, 3, 6, 1, 6, 7, 3, 4, 9, 3, 7, 6, 3, 9, 7, 4, 8, 9, 7, 9,
      8});
  ExpectExactCut(hull, PlaneOf(0x1.68ddbp-4f, 0x1.f6e8e4p-1f, 0x1.533346p-3f, -0x1.82f59ap-2f));
}

// A block cut once before, then by a plane 1e-5 from one of its corners: the negative half used
// to come out at 3.7 times its volume.
TEST(CutRegression, PlaneNearACornerOfACutBlock) {
  const Mesh block = MeshOf(
     {
      {0x1p-1, -0x1p-1, -0x1p-1}, {0x1p-1, 0x1p-1, -0x1p-1}, {0x1p-1, 0x1p-1, 0x1p-1},
      {0x1p-1, -0x1p-1, 0x1p-1}, {-0x1p-1, -0x1p-1, 0x1p-1}, {-0x1p-1, 0x1p-1, 0x1p-1},
      {-0x1p-1, 0x1p-1, 0x1p-1}, {0x1p-1, 0x1p-1, 0x1p-1}, {0x1p-1, 0x1p-1, -0x1p-1},
      {0x1p-1, -0x1p-1, -0x1p-1}, {0x1p-1, -0x1p-1, 0x1p-1}, {-0x1p-1, -0x1p-1, 0x1p-1},
      {-0x1p-1, -0x1p-1, 0x1p-1}, {0x1p-1, -0x1p-1, 0x1p-1}, {0x1p-1, 0x1p-1, 0x1p-1},
      {-0x1p-1, 0x1p-1, 0x1p-1}, {0x1p-1, 0x1p-1, -0x1p-1}, {0x1p-1, -0x1p-1, -0x1p-1},
      {-0x1p-1, 0x1.5978ep-5, 0x1.5978ep-5}, {-0x1p-1, 0x1.5978ep-5, 0x1.5978ep-5},
      {-0x1p-1, -0x1p-1, -0x1.f6c794p-3}, {-0x1p-1, 0x1p-1, 0x1.23ee9ep-2},
      {-0x1p-1, 0x1.59794p-5, 0x1.59794p-5}, {-0x1.2971cp-4, 0x1p-1, -0x1.2971cp-4},
      {-0x1.2971cp-4, 0x1p-1, -0x1.2971cp-4}, {-0x1p-1, 0x1p-1, 0x1.23eeap-2},
      {0x1.c08528p-2, 0x1p-1, -0x1p-1}, {0x1.c08528p-2, 0x1p-1, -0x1p-1},
      {-0x1.2971cp-4, 0x1p-1, -0x1.2971cp-4}, {-0x1.72218p-2, -0x1p-1, -0x1.72218p-2},
      {-0x1.72218p-2, -0x1p-1, -0x1.72218p-2}, {-0x1.9141ecp-3, -0x1p-1, -0x1p-1},
      {-0x1p-1, -0x1p-1, -0x1.f6c794p-3}, {-0x1p-1, -0x1p-1, -0x1.f6c794p-3},
      {-0x1.72218p-2, -0x1p-1, -0x1.72218p-2}, {0x1.5296b6p-2, 0x1.5296b6p-2, -0x1p-1},
      {0x1.c08524p-2, 0x1p-1, -0x1p-1}, {-0x1.9141ecp-3, -0x1p-1, -0x1p-1}, {-0x1.9141ecp-3, -0x1p-1, -0x1p-1},
      {0x1.5296a8p-2, 0x1.5296a8p-2, -0x1p-1}, {-0x1p-1, 0x1p-1, 0x1.23eeap-2},
      {-0x1.9141ecp-3, -0x1p-1, -0x1p-1}, {-0x1p-1, -0x1p-1, -0x1.f6c794p-3}, {-0x1p-1, 0x1p-1, 0x1.23eeap-2},
      {0x1.c08524p-2, 0x1p-1, -0x1p-1}, {-0x1.9141ecp-3, -0x1p-1, -0x1p-1}},
     {
      0, 1, 2, 0, 2, 3, 5, 18, 4, 4, 19, 20, 5, 21, 22, 7, 23, 6, 6, 24, 25, 8, 26, 7, 7, 27, 28, 10, 29, 9, 9,
      30, 31, 11, 32, 10, 10, 33, 34, 12, 13, 14, 12, 14, 15, 16, 35, 36, 17, 37, 16, 16, 38, 39, 40, 41, 42,
      43, 44, 45});
  ExpectExactCut(block, PlaneOf(-0x1.ffa07p-6f, 0x1.ff63fap-1f, -0x1.32f9c4p-5f, 0x1.e5f90cp-2f));
}

// The unit cube through its diagonal: four of its corners lie on the plane, which used to be
// refused as an intersection "in wrong direction"; now two equal halves.
TEST(CutRegression, CubeCutThroughItsDiagonalGivesTwoEqualHalves) {
  const Mesh cube = test::MakeCube();
  const Plane diagonal(Vector3(1, -1, 0).normalized(), 0.0f);
  MeshCutter cutter(256);
  ASSERT_TRUE(cutter.SliceMesh(cube, diagonal));
  for (const TempMesh* half : {&cutter.PositiveMesh(), &cutter.NegativeMesh()}) {
    EXPECT_NEAR(test::Measure(*half).volume, 0.5, 1e-6);
    EXPECT_TRUE(test::IsClosed(*half));
  }
}

// A plane that only touches the solid, at a corner, along an edge or over a face, has nothing to
// cut on one side: it returns false (it used to raise for the corner), never an error.
TEST(CutRegression, PlanesThatOnlyTouchCutNothing) {
  Mesh apex = MeshOf({{0, 0, 0}, {1, -1, 0}, {-1, -1, 0.5f}, {0, -1, -1}}, {1, 2, 3, 0, 1, 3, 0, 3, 2, 0, 2, 1});
  const Mesh cube = test::MakeCube();
  struct Case {
    const char* name;
    const Mesh& mesh;
    Plane plane;
  } cases[] = {
      {"apex of a tetrahedron", apex, Plane()},
      {"edge of the cube", cube, Plane(Vector3(1, 1, 0), Vector3(0.5f, 0.5f, 0))},
      {"edge of the cube, from inside", cube, Plane(Vector3(-1, -1, 0), Vector3(0.5f, 0.5f, 0))},
      {"corner of the cube", cube, Plane(Vector3(1, 1, 1), Vector3(0.5f, 0.5f, 0.5f))},
      {"top face of the cube", cube, Plane(Vector3(0, 1, 0), Vector3(0, 0.5f, 0))},
      {"top face of the cube, from inside", cube, Plane(Vector3(0.0f, -1, 0), Vector3(0, 0.5f, 0))},
  };
  MeshCutter cutter(64);
  for (const Case& c : cases) {
    bool cut = true;
    EXPECT_NO_THROW(cut = cutter.SliceMesh(c.mesh, c.plane)) << c.name;
    EXPECT_FALSE(cut) << c.name;
  }
}

// A plane a millionth inside a face that earlier cuts left on a cube: it meets the
// edges round that face at a grazing angle, where the crossings of a long edge and of the short
// ones beside it (a T-junction of an earlier cap) fell 2e-3 apart. The outline could not be
// chained ("Huh?") and the millionth-thick half came out 14,000 times its volume.
TEST(CutRegression, PlaneJustInsideAFaceBesideTJunctions) {
  const Mesh solid = MeshOf(
      {
       {0x1p-1, 0x1p-1, 0x1p-1}, {0x1p-1, -0x1p-1, 0x1p-1},
       {0x1p-1, 0x1p-1, 0x1p-1}, {0x1p-1, -0x1p-1, 0x1p-1},
       {0x1p-1, -0x1p-1, 0x1p-1}, {0x1p-1, 0x1p-1, 0x1p-1},
       {0x1.a52d4p-4, 0x1p-1, 0x1.a52d4p-4}, {-0x1.b1d548p-3, 0x1p-1, 0x1p-1},
       {0x1.a52d4p-4, 0x1p-1, 0x1.a52d4p-4}, {-0x1.b1d548p-3, 0x1p-1, 0x1p-1},
       {-0x1.b1d548p-3, 0x1p-1, 0x1p-1}, {-0x1.b1d548p-3, 0x1p-1, 0x1p-1},
       {-0x1.b1d548p-3, 0x1p-1, 0x1p-1}, {-0x1.b1d548p-3, 0x1p-1, 0x1p-1},
       {-0x1p-1, 0x1.4faa2p-3, 0x1.849ca2p-2}, {-0x1.5d9a88p-3, -0x1p-1, 0x1p-1},
       {-0x1.5d9a88p-3, -0x1p-1, 0x1p-1}, {-0x1.affdfcp-3, -0x1.affdfcp-3, 0x1p-1},
       {-0x1.affdfcp-3, -0x1.affdfcp-3, 0x1p-1}, {-0x1.5d9a88p-3, -0x1p-1, 0x1p-1},
       {-0x1.1c9d82p-2, 0x1.151258p-2, 0x1p-1}, {-0x1.1c9d82p-2, 0x1.151258p-2, 0x1p-1},
       {-0x1.affdfcp-3, -0x1.affdfcp-3, 0x1p-1}, {-0x1.326644p-2, 0x1.b19a74p-2, 0x1p-1},
       {-0x1.1c9d82p-2, 0x1.151258p-2, 0x1p-1}, {-0x1p-1, 0x1.4faa2p-3, 0x1.849ca2p-2},
       {-0x1p-1, 0x1.4faa2p-3, 0x1.849ca2p-2}, {-0x1.326644p-2, 0x1.b19a74p-2, 0x1p-1},
       {-0x1.326644p-2, 0x1.b19a74p-2, 0x1p-1}, {-0x1p-1, 0x1.4faa2p-3, 0x1.849ca2p-2},
       {-0x1.5d9a88p-3, -0x1p-1, 0x1p-1}, {-0x1.326644p-2, 0x1.b19a74p-2, 0x1p-1},
       {-0x1p-1, -0x1.83f0a8p-2, 0x1.5d456cp-2}, {-0x1p-1, -0x1.83f0a2p-2, 0x1.5d456ep-2},
       {-0x1p-1, -0x1.83f0a2p-2, 0x1.5d456ep-2}, {-0x1.ef0f4ap-2, -0x1.b2167cp-2, 0x1.629efap-2},
       {-0x1.ef0f4ap-2, -0x1.b2167cp-2, 0x1.629efap-2}, {-0x1.ef0f4ap-2, -0x1.b2167cp-2, 0x1.629efap-2},
       {-0x1p-1, -0x1.83f0a2p-2, 0x1.5d456ep-2}, {-0x1p-1, -0x1.83f0a2p-2, 0x1.5d456ep-2},
       {0x1p-1, 0x1.2f769p-4, 0x1.2f769p-4}, {0x1p-1, 0x1.e6409ap-2, 0x1.7d273p-5},
       {0x1p-1, 0x1.e6409ap-2, 0x1.7d273p-5}, {0x1p-1, 0x1p-1, 0x1.6efcep-5},
       {0x1p-1, 0x1.2f769p-4, 0x1.2f769p-4}, {-0x1p-1, 0x1.85508p-6, 0x1.6bbbd6p-3},
       {-0x1p-1, 0x1.85508p-6, 0x1.6bbbd6p-3}, {0x1p-1, 0x1p-1, 0x1.6efcep-5},
       {0x1p-1, 0x1p-1, 0x1.6efcep-5}, {0x1.e5a208p-4, 0x1p-1, 0x1.53d162p-4},
       {0x1.e5a2p-4, 0x1p-1, 0x1.53d168p-4}, {-0x1.8326b8p-4, 0x1.58023p-2, 0x1.d95afp-4},
       {-0x1.8326b8p-4, 0x1.58023p-2, 0x1.d95afp-4}, {-0x1.654afcp-2, 0x1.1ee2b8p-3, 0x1.3c6498p-3},
       {-0x1.654afcp-2, 0x1.1ee2b8p-3, 0x1.3c6498p-3}, {-0x1.654afcp-2, 0x1.1ee2b8p-3, 0x1.3c6498p-3},
       {-0x1p-1, 0x1.85509p-6, 0x1.6bbbd6p-3}, {0x1p-1, 0x1p-1, 0x1.6efcep-5},
       {0x1p-1, 0x1p-1, 0x1.6efcep-5}, {0x1.e5a2p-4, 0x1p-1, 0x1.53d168p-4},
       {0x1.e5a2p-4, 0x1p-1, 0x1.53d168p-4}, {0x1.e5a2p-4, 0x1p-1, 0x1.53d168p-4},
       {-0x1p-1, 0x1.85508p-6, 0x1.6bbbd6p-3}, {0x1p-1, -0x1p-1, 0x1.8c1becp-2},
       {0x1p-1, -0x1p-1, 0x1.8c1becp-2}, {0x1p-1, -0x1.25cp-2, 0x1.91435p-3},
       {0x1p-1, -0x1.25cp-2, 0x1.91435p-3}, {0x1p-1, -0x1.1e025p-2, 0x1.83657cp-3},
       {0x1p-1, -0x1.1e025p-2, 0x1.83657cp-3}, {0x1p-1, -0x1.1e025p-2, 0x1.83657cp-3},
       {0x1p-1, -0x1.5b352ap-3, 0x1.7415f4p-4}, {-0x1p-1, -0x1.8212a2p-2, 0x1.f2f286p-3},
       {-0x1p-1, -0x1.8212a2p-2, 0x1.f2f286p-3}, {-0x1p-1, -0x1.8ec01cp-2, 0x1.04d41ap-2},
       {-0x1p-1, -0x1.5271a4p-2, 0x1.9da0fep-3}, {-0x1p-1, -0x1.8212a2p-2, 0x1.f2f286p-3},
       {-0x1p-1, -0x1.8ec01cp-2, 0x1.04d41ap-2}, {-0x1p-1, -0x1.8ec01cp-2, 0x1.04d41ap-2},
       {-0x1p-1, -0x1.9f1ecep-2, 0x1.137d88p-2}, {0x1.8825bep-2, -0x1p-1, 0x1.8825bep-2},
       {0x1p-1, -0x1p-1, 0x1.8c1becp-2}, {-0x1.0ed636p-2, -0x1p-1, 0x1.723ba8p-2},
       {-0x1.0ed636p-2, -0x1p-1, 0x1.723ba8p-2}, {0x1.12d984p-3, -0x1p-1, 0x1.7fba5p-2},
       {0x1.12d984p-3, -0x1p-1, 0x1.7fba5p-2}, {0x1.000c88p-2, -0x1p-1, 0x1.83a618p-2},
       {0x1.000c88p-2, -0x1p-1, 0x1.83a618p-2}, {0x1.00330cp-2, -0x1p-1, 0x1.83a75ep-2},
       {-0x1.d2385ap-2, -0x1p-1, 0x1.6bc658p-2}, {-0x1.459c1p-2, -0x1p-1, 0x1.706c2cp-2},
       {-0x1.459c1p-2, -0x1p-1, 0x1.706c2cp-2}, {-0x1.0ed636p-2, -0x1p-1, 0x1.723ba8p-2},
       {0x1.00330cp-2, -0x1p-1, 0x1.83a75ep-2}, {0x1.8825bep-2, -0x1p-1, 0x1.8825bep-2},
       {-0x1.d2830cp-2, -0x1.ffdb3ep-2, 0x1.6ba2f4p-2}, {-0x1.d2830cp-2, -0x1.ffdb3ep-2, 0x1.6ba2f4p-2},
       {-0x1.d2385ap-2, -0x1p-1, 0x1.6bc658p-2}, {-0x1p-1, -0x1.9f1ecap-2, 0x1.137d84p-2},
       {-0x1.fff35p-2, -0x1.9f39c2p-2, 0x1.139618p-2}, {-0x1.fff35p-2, -0x1.9f39c2p-2, 0x1.139618p-2},
       {-0x1.d2830cp-2, -0x1.ffdb3ep-2, 0x1.6ba2f4p-2}, {0x1p-1, -0x1.5b3528p-3, 0x1.7415f4p-4},
       {-0x1.1827a4p-2, -0x1.2d1f5p-2, 0x1.6a19d2p-3}, {-0x1.1827a4p-2, -0x1.2d1f5p-2, 0x1.6a19d2p-3},
       {-0x1.1827a4p-2, -0x1.2d1f5p-2, 0x1.6a19d2p-3}, {-0x1.7113a2p-2, -0x1.3b6fc8p-2, 0x1.7ddd2ap-3},
       {-0x1.7113a2p-2, -0x1.3b6fc8p-2, 0x1.7ddd2ap-3}, {-0x1.b5b4c6p-2, -0x1.467c02p-2, 0x1.8d1dfp-3},
       {-0x1.b5b4c6p-2, -0x1.467c02p-2, 0x1.8d1dfp-3}, {-0x1.b5b4c6p-2, -0x1.467c02p-2, 0x1.8d1dfp-3},
       {-0x1p-1, -0x1.5271a8p-2, 0x1.9da1p-3}, {0x1p-1, -0x1.5b3528p-3, 0x1.7415f4p-4},
       {0x1p-1, -0x1p-1, 0x1.8c1becp-2}, {-0x1.d2385ap-2, -0x1p-1, 0x1.6bc658p-2},
       {0x1p-1, -0x1.5b3528p-3, 0x1.7415f4p-4}, {-0x1.d2385ap-2, -0x1p-1, 0x1.6bc658p-2},
       {-0x1p-1, -0x1.5271a4p-2, 0x1.9da0fep-3}, {-0x1p-1, -0x1.5271a4p-2, 0x1.9da0fep-3},
       {-0x1.d2385ap-2, -0x1p-1, 0x1.6bc658p-2}, {-0x1.d2830cp-2, -0x1.ffdb3ep-2, 0x1.6ba2f4p-2},
       {-0x1p-1, -0x1.5271a4p-2, 0x1.9da0fep-3}, {-0x1.d2830cp-2, -0x1.ffdb3ep-2, 0x1.6ba2f4p-2},
       {-0x1p-1, -0x1.9f1ecap-2, 0x1.137d84p-2}},
      {
       0, 40, 41, 0, 42, 43, 1, 63, 0, 0, 64, 65, 0, 66, 67, 0, 68, 44, 44, 69, 70, 45, 71, 14,
       14, 72, 73, 46, 74, 75, 14, 76, 32, 32, 77, 78, 2, 6, 7, 2, 47, 8, 8, 48, 49, 3, 79, 80,
       15, 81, 3, 3, 82, 83, 3, 84, 85, 3, 86, 87, 16, 88, 89, 16, 90, 91, 3, 92, 93, 5, 17, 4,
       4, 18, 19, 9, 20, 5, 5, 21, 22, 10, 23, 24, 11, 50, 51, 12, 52, 53, 13, 54, 25, 25, 55, 56,
       13, 26, 27, 29, 33, 28, 28, 34, 35, 31, 36, 30, 37, 94, 30, 30, 95, 96, 38, 97, 98, 39, 99, 100,
       57, 101, 102, 58, 103, 59, 59, 104, 105, 60, 106, 107, 61, 108, 62, 62, 109, 110, 111, 112, 113, 114, 115, 116,
       117, 118, 119, 120, 121, 122});
  ExpectExactCut(solid, PlaneOf(0x1.932044p-6, -0x1.557ddcp-1, -0x1.7d45c8p-1, -0x1.d9023p-5));
}

// The unit cube cut five times, each time keeping the larger half, then by a plane through an
// edge of the block: the positive half came out 34% too large, the negative 93% too small, with
// "Huh?" and zero-area triangles.
TEST(CutRegression, SixthCutOfACubeThroughAnEdge) {
  const Plane chain[] = {
      PlaneOf(-0x1.236152p-2f, 0x1.372a8ap-1f, 0x1.7b98ep-1f, -0x1.52eb64p-4f),
      PlaneOf(-0x1.51786ep-3f, -0x1.12e3acp-1f, -0x1.a7a128p-1f, 0x1.2ff63p-4f),
      PlaneOf(0x1.ba9282p-2f, 0x1.c74ca8p-1f, 0x1.32b228p-3f, 0x1.04f742p-1f),
      PlaneOf(-0x1.a41d02p-2f, 0x1.d2b304p-1f, -0x1.d1e9e6p-6f, 0x1.74bf3cp-4f),
      PlaneOf(-0x1.e23ba8p-3f, -0x1.38181ap-1f, 0x1.8390bep-1f, -0x1.ab062p-3f),
  };
  Mesh block = test::MakeCube();
  MeshCutter cutter(256);
  for (const Plane& plane : chain) {
    ASSERT_TRUE(cutter.SliceMesh(block, plane));
    const TempMesh& pos = cutter.PositiveMesh();
    const TempMesh& neg = cutter.NegativeMesh();
    block = test::ToMesh(test::Measure(pos).volume > test::Measure(neg).volume ? pos : neg);
  }
  ExpectExactCut(block, PlaneOf(0x1.9543e8p-2f, -0x1.c23482p-1f, -0x1.0f49f2p-2f, -0x1.df2a8ep-3f));
}
