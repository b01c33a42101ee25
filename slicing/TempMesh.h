// TempMesh: a growable triangle mesh that one half of a cut is written into.
//
// Vertices copied from the source mesh (AddVertex) are shared by every triangle of this half that
// uses them; every point made by a sliced or cap triangle is a new vertex of that triangle alone,
// with the flat face normal normalize(cross(second - first, third - second)) of the triangle as
// emitted (zero for a degenerate one). `surfacearea` is the running sum of the areas of all
// triangles added since construction or the last Clear.
//
// The source-index map is a flat table over the source vertices (-1 = not in this half): lookups
// are constant time, and Clear keeps its storage like the lists, so re-cutting a mesh no larger
// than the reservation allocates nothing.
//
// The cutter does not go through the add operations: it counts what a cut writes, sizes the lists
// once (Resize) and fills them in place through a Cursor, keeping one source-index table for both
// halves itself, so after a cut the map of a half is empty.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "slicing/MeshError.h"

namespace cm {

class TempMesh {
 public:
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;  ///< texture channel 0
  std::vector<int32_t> triangles;  ///< three indices per triangle, in winding order
  float surfacearea = 0;

  /// Reserves room for `vertexCapacity` vertices, 3x that many indices and map entries.
  explicit TempMesh(int vertexCapacity);

  /// Empties the lists and the map, zeroes the area; reserved storage is kept.
  void Clear();

  /// Writes into lists sized beforehand: `v`, `n`, `uv` are the vertex lists' storage, `vertex`
  /// the next new vertex's index, `tri` the next index slot; twice the area written is summed in
  /// `twiceArea`.
  struct Cursor {
    Vector3* v;
    Vector3* n;
    Vector2* uv;
    int32_t* tri;
    int32_t vertex;
    double twiceArea = 0;

    void Index(int32_t i) { *tri++ = i; }
    void Point(Vector3 p, Vector3 normal, Vector2 texture) {
      *tri++ = vertex;
      v[vertex] = p;
      n[vertex] = normal;
      uv[vertex] = texture;
      ++vertex;
    }
  };
  /// Sizes the lists to `vertexCount` vertices and `indexCount` indices, keeping storage (only
  /// growth past the previous size is initialised); the map and the area stay as they are.
  void Resize(size_t vertexCount, size_t indexCount) {
    vertices.resize(vertexCount);
    normals.resize(vertexCount);
    uvs.resize(vertexCount);
    triangles.resize(indexCount);
  }
  /// Resize for a whole cut written in place: also empties the map and zeroes the area.
  void ResizeForCut(size_t vertexCount, size_t indexCount) {
    Resize(vertexCount, indexCount);
    vMapping.clear();
    surfacearea = 0;
  }
  /// Index in this half of source vertex `key` (MeshError when it was not added).
  int32_t MappedIndex(int32_t key) const { return Mapped(key); }
  /// A cursor whose first new vertex is `vertex` and first index slot `index`.
  Cursor CursorAt(size_t vertex, size_t index) {
    return Cursor{vertices.data(), normals.data(), uvs.data(), triangles.data() + index, static_cast<int32_t>(vertex)};
  }

  /// Copies source vertex `index` into this half and maps the index to the copy (a later call
  /// for the same index appends another copy and remaps to it). Raises MeshError when `index` is
  /// outside any of the three source lists.
  [[gnu::always_inline]] void AddVertex(const std::vector<Vector3>& ogVertices, const std::vector<Vector3>& ogNormals,
                 const std::vector<Vector2>& ogUvs, int index) {
    if (index < 0 || static_cast<size_t>(index) >= ogVertices.size() ||
        static_cast<size_t>(index) >= ogNormals.size() || static_cast<size_t>(index) >= ogUvs.size())
      ThrowIndexError(index, ogVertices.size(), ogNormals.size(), ogUvs.size());
    AddVertexUnchecked(ogVertices, ogNormals, ogUvs, index);
  }
  /// AddVertex for a caller that has checked `index` against all three lists.
  [[gnu::always_inline]] void AddVertexUnchecked(const std::vector<Vector3>& ogVertices,
                                                 const std::vector<Vector3>& ogNormals,
                                                 const std::vector<Vector2>& ogUvs, int index) {
    if (static_cast<size_t>(index) >= vMapping.size()) GrowMapping(static_cast<size_t>(index) + 1);
    vMapping[index] = static_cast<int32_t>(vertices.size());
    vertices.push_back(ogVertices[index]);
    normals.push_back(ogNormals[index]);
    uvs.push_back(ogUvs[index]);
  }

  /// A whole source triangle; its three source vertices must have been added (else MeshError).
  void AddOgTriangle(const std::array<int32_t, 3>& indices) {
    int32_t a = Mapped(indices[0]), b = Mapped(indices[1]), c = Mapped(indices[2]);
    triangles.push_back(a);
    triangles.push_back(b);
    triangles.push_back(c);
    surfacearea += GetTriangleArea(triangles.size() - 3);
  }
  /// The same, taking the positions for the area from the source list the vertices were copied
  /// from (identical values), which a cutter walking the source has at hand in cache.
  void AddOgTriangle(const std::array<int32_t, 3>& indices, const std::vector<Vector3>& ogVertices) {
    int32_t a = Mapped(indices[0]), b = Mapped(indices[1]), c = Mapped(indices[2]);
    triangles.push_back(a);
    triangles.push_back(b);
    triangles.push_back(c);
    surfacearea += TriangleArea(ogVertices[indices[0]], ogVertices[indices[1]], ogVertices[indices[2]]);
  }

  /// Triangle (source i1, new point v2, source i3).
  [[gnu::always_inline]] void AddSlicedTriangle(int i1, Vector3 v2, Vector2 uv2, int i3) {
    int32_t a = Mapped(i1), c = Mapped(i3);
    float twiceArea;
    Vector3 n = FaceNormal(vertices[a], v2, vertices[c], twiceArea);
    triangles.push_back(a);
    AddPoint(v2, n, uv2);
    triangles.push_back(c);
    surfacearea += 0.5f * twiceArea;
  }
  /// Triangle (source i1, new point v2, new point v3).
  [[gnu::always_inline]] void AddSlicedTriangle(int i1, Vector3 v2, Vector3 v3, Vector2 uv2, Vector2 uv3) {
    int32_t a = Mapped(i1);
    float twiceArea;
    Vector3 n = FaceNormal(vertices[a], v2, v3, twiceArea);
    triangles.push_back(a);
    AddPoint(v2, n, uv2);
    AddPoint(v3, n, uv3);
    surfacearea += 0.5f * twiceArea;
  }
  /// A cap triangle of three new points, texture coordinate (0, 0).
  void AddTriangle(const std::array<Vector3, 3>& points) {
    float twiceArea;
    Vector3 n = FaceNormal(points[0], points[1], points[2], twiceArea);
    AddPoint(points[0], n, Vector2(0, 0));
    AddPoint(points[1], n, Vector2(0, 0));
    AddPoint(points[2], n, Vector2(0, 0));
    surfacearea += 0.5f * twiceArea;
  }

  /// isTrue[k] = whether source vertex triangles[startIdx + k] is in this half, k = 0..2.
  void ContainsKeys(const std::vector<int32_t>& triangles, int startIdx, std::array<bool, 3>& isTrue) const {
    for (int k = 0; k < 3; ++k) {
      int32_t key = triangles[startIdx + k];
      isTrue[k] = key >= 0 && static_cast<size_t>(key) < vMapping.size() && vMapping[key] >= 0;
    }
  }

  /// Area as 0.5 |cross(P1 - P0, P2 - P0)|: the same quantity as 0.5 |a| |b| sin(angle), without
  /// the acos/sin round trip; a zero-length edge gives 0.
  static float TriangleArea(Vector3 p0, Vector3 p1, Vector3 p2) {
    return 0.5f * Vector3::Cross(p1 - p0, p2 - p0).magnitude();
  }
  /// normalize(cross(p1 - p0, p2 - p1)), zero when that cross is 1e-5 long or less; its length
  /// (twice the area) goes to `twiceArea`, so new-point triangles need one square root.
  static Vector3 FaceNormal(Vector3 p0, Vector3 p1, Vector3 p2, float& twiceArea) {
    Vector3 c = Vector3::Cross(p1 - p0, p2 - p1);
    twiceArea = c.magnitude();
    return twiceArea > kEpsilon ? c * (1.0f / twiceArea) : Vector3();
  }

 private:
  std::vector<int32_t> vMapping;  ///< source vertex index -> index in `vertices`, -1 when absent

  int32_t Mapped(int32_t key) const {
    if (key < 0 || static_cast<size_t>(key) >= vMapping.size() || vMapping[key] < 0) ThrowKeyNotFound(key);
    return vMapping[key];
  }
  [[gnu::always_inline]] void AddPoint(Vector3 point, Vector3 normal, Vector2 uv) {
    triangles.push_back(static_cast<int32_t>(vertices.size()));
    vertices.push_back(point);
    normals.push_back(normal);
    uvs.push_back(uv);
  }
  float GetTriangleArea(size_t i) const {
    return TriangleArea(vertices[triangles[i]], vertices[triangles[i + 1]], vertices[triangles[i + 2]]);
  }
  /// Grows the map geometrically (new entries absent), so a run of AddVertex calls with rising
  /// indices costs amortised constant time.
  void GrowMapping(size_t minSize) {
    vMapping.resize(std::max(minSize, std::max<size_t>(2 * vMapping.size(), 64)), -1);
  }
  [[noreturn]] static void ThrowKeyNotFound(int32_t key);
  [[noreturn]] static void ThrowIndexError(int index, size_t nv, size_t nn, size_t nu);
};

}  // namespace cm
