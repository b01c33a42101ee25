/*
 * Checks how TempMesh gathers one piece of a cut mesh. AddVertex copies a source vertex and
 * records which new index it received; the triangle calls that take source indices look them up in
 * that map, so AddVertex must come first. Points created by a cut, and cap triangles, are appended
 * as new vertices with a flat normal instead. Every triangle also adds to surfacearea, and Clear
 * resets lists, map and area so that the object can be filled again.
 */
#include <gtest/gtest.h>

#include "slicing/TempMesh.h"

using namespace cm;

namespace {
// Passing eps by component keeps failures readable: each message shows both whole vectors,
// whichever axis differs.
void ExpectVec(Vector3 a, Vector3 b, float eps = 1e-6f) {
  EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}

// Four source vertices with distinct normals and uvs, so reuse is visible.
struct Source {
  std::vector<Vector3> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  std::vector<Vector3> n = {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}, {0.6f, 0.8f, 0}};
  std::vector<Vector2> uv = {{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}, {0.7f, 0.8f}};
};
}  // namespace

TEST(TempMesh, ClearEmptiesListsAndMapAndRestartsIndices) {
  Source s;
  TempMesh m(4);
  for (int i = 0; i < 4; ++i) m.AddVertex(s.v, s.n, s.uv, i);
  m.AddOgTriangle({0, 1, 2});
  ASSERT_GT(m.surfacearea, 0);

  m.Clear();
  EXPECT_TRUE(m.vertices.empty() && m.normals.empty() && m.uvs.empty() && m.triangles.empty());
  EXPECT_EQ(m.surfacearea, 0);
  // Starts as all true, so the result proves that ContainsKeys writes false for missing keys
  // instead of leaving entries untouched.
  std::array<bool, 3> in{true, true, true};
  std::vector<int32_t> tri = {0, 1, 2};
  m.ContainsKeys(tri, 0, in);
  EXPECT_EQ(in, (std::array<bool, 3>{false, false, false}));
  // The map is empty now, so source indices that worked before Clear are unknown.
  EXPECT_THROW(m.AddOgTriangle({0, 1, 2}), MeshError);

  m.Clear();
  m.AddTriangle({Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(0, 1, 0)});
  EXPECT_EQ(m.triangles, (std::vector<int32_t>{0, 1, 2}));
}

TEST(TempMesh, RefillAfterClearReusesStorage) {
  Source s;
  TempMesh m(8);
  auto fill = [&] {
    for (int i = 0; i < 4; ++i) m.AddVertex(s.v, s.n, s.uv, i);
    // Each call adds one new vertex, so a fill ends with 4 + 4 = 8 vertices, the number given to
    // the constructor, and 12 triangle indices.
    for (int k = 0; k < 4; ++k) m.AddSlicedTriangle(0, Vector3(0.5f, 0.5f, 0), Vector2(), 1);
  };
  fill();
  const void* pv = m.vertices.data();
  const void* pt = m.triangles.data();
  m.Clear();
  fill();
  // Equal addresses mean that Clear kept the buffers and the second fill did not reallocate them.
  EXPECT_EQ(pv, m.vertices.data());
  EXPECT_EQ(pt, m.triangles.data());
}

TEST(TempMesh, AddVertexTwiceMapsToTheSecondCopy) {
  Source s;
  TempMesh m(4);
  m.AddVertex(s.v, s.n, s.uv, 2);
  m.AddVertex(s.v, s.n, s.uv, 0);
  m.AddVertex(s.v, s.n, s.uv, 1);
  m.AddVertex(s.v, s.n, s.uv, 2);
  EXPECT_EQ(m.vertices.size(), 4u);
  m.AddOgTriangle({0, 1, 2});
  // The additions 2, 0, 1, 2 take new indices 0 to 3, and the later copy of source 2 replaces its
  // map entry. Source 0, 1, 2 thus becomes 1, 2, 3, and new vertex 0 remains unused.
  EXPECT_EQ(m.triangles, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_NEAR(m.surfacearea, 0.5f, 1e-6f);  // unit right triangle
}

TEST(TempMesh, OnePointSlicedTriangleSharesSourceVerticesAndAddsOneFlatPoint) {
  Source s;
  TempMesh m(4);
  m.AddVertex(s.v, s.n, s.uv, 1);
  m.AddVertex(s.v, s.n, s.uv, 3);
  m.AddSlicedTriangle(1, Vector3(0, 1, 0), Vector2(0.9f, 0.1f), 3);

  ASSERT_EQ(m.vertices.size(), 3u);
  // Source 1 became 0, source 3 became 1 and the cut point is appended as 2. The point goes
  // between the two shared corners, giving 0, 2, 1.
  EXPECT_EQ(m.triangles, (std::vector<int32_t>{0, 2, 1}));
  // Source copies keep their own normal and uv.
  ExpectVec(m.normals[0], s.n[1]);
  ExpectVec(m.normals[1], s.n[3]);
  EXPECT_EQ(m.uvs[1], s.uv[3]);
  // Triangle (1,0,0) -> (0,1,0) -> (0,0,1): flat normal normalize(1,1,1).
  ExpectVec(m.normals[2], Vector3(1, 1, 1).normalized());
  EXPECT_EQ(m.uvs[2], Vector2(0.9f, 0.1f));
  // The edge cross product is (1, 1, 1), of length sqrt(3), and the area is half of that.
  EXPECT_NEAR(m.surfacearea, std::sqrt(3.0f) / 2, 1e-6f);
}

TEST(TempMesh, TwoPointSlicedTriangleKeepsArgumentWinding) {
  Source s;
  TempMesh m(4);
  m.AddVertex(s.v, s.n, s.uv, 0);
  m.AddSlicedTriangle(0, Vector3(0, 1, 0), Vector3(1, 0, 0), Vector2(1, 0), Vector2(0, 1));
  // The source corner comes first, then the two new points in the order passed; swapping them
  // would turn the flat normal around.
  EXPECT_EQ(m.triangles, (std::vector<int32_t>{0, 1, 2}));
  ExpectVec(m.vertices[1], {0, 1, 0});
  ExpectVec(m.vertices[2], {1, 0, 0});
  // cross((0,1,0), (1,-1,0)) points along -z.
  ExpectVec(m.normals[1], {0, 0, -1});
  ExpectVec(m.normals[2], {0, 0, -1});
  EXPECT_EQ(m.uvs[1], Vector2(1, 0));
  EXPECT_EQ(m.uvs[2], Vector2(0, 1));
  ExpectVec(m.normals[0], s.n[0]);
}

TEST(TempMesh, CapTrianglesGetFlatNormalsZeroUvAndTheirArea) {
  TempMesh m(4);
  m.AddTriangle({Vector3(0, 0, 0), Vector3(0, 2, 0), Vector3(2, 0, 0)});
  for (int k = 0; k < 3; ++k) {
    ExpectVec(m.normals[k], {0, 0, -1});
    EXPECT_TRUE(m.uvs[k].x == 0 && m.uvs[k].y == 0);
  }
  // The edges (0, 2, 0) and (2, 0, 0) have the cross product (0, 0, -4), so the area is 4 / 2 = 2.
  EXPECT_NEAR(m.surfacearea, 2.0f, 1e-6f);

  // Collinear points: three more vertices with zero normals and no area.
  m.AddTriangle({Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2)});
  // Cap corners are not shared: (0, 0, 0) occurs in both triangles and is stored twice.
  ASSERT_EQ(m.vertices.size(), 6u);
  for (int k = 3; k < 6; ++k) EXPECT_TRUE(Vector3::Exactly(m.normals[k], Vector3::zero()));
  EXPECT_NEAR(m.surfacearea, 2.0f, 1e-6f);
  EXPECT_EQ(m.triangles, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
}

TEST(TempMesh, MissingKeysAndOutOfRangeSourceIndicesRaise) {
  Source s;
  TempMesh m(4);
  m.AddVertex(s.v, s.n, s.uv, 0);
  m.AddVertex(s.v, s.n, s.uv, 1);
  EXPECT_THROW(m.AddOgTriangle({0, 1, 2}), MeshError);
  // Source 0 is in the map but 3 is not; one missing corner is enough to raise.
  EXPECT_THROW(m.AddSlicedTriangle(0, Vector3(), Vector2(), 3), MeshError);
  EXPECT_THROW(m.AddSlicedTriangle(7, Vector3(), Vector3(), Vector2(), Vector2()), MeshError);
  // Index 4 is one past the four source vertices.
  EXPECT_THROW(m.AddVertex(s.v, s.n, s.uv, 4), MeshError);
  EXPECT_THROW(m.AddVertex(s.v, s.n, s.uv, -1), MeshError);
  std::vector<Vector2> shortUv = {{0, 0}};
  // Index 1 exists in the positions and normals but not in the single uv, so each list's length
  // counts.
  EXPECT_THROW(m.AddVertex(s.v, s.n, shortUv, 1), MeshError);
  // ContainsKeys reports membership, including keys never seen.
  std::vector<int32_t> tri = {1, 2, 100};
  std::array<bool, 3> in{};
  m.ContainsKeys(tri, 0, in);
  // Key 1 is still mapped although adding it again with the short uv list raised.
  EXPECT_EQ(in, (std::array<bool, 3>{true, false, false}));
}
