/*
 * Cuts triangles with a plane and hands the pieces to a positive and a negative mesh.
 * TrianglePlaneIntersect either passes a triangle on whole or splits it and reports the cut
 * segment. Intersect does the crossing for a single edge and throws where there is none, while
 * BoundPlaneIntersect is a cheap test on the whole mesh's bounds. BeginEdges prepares the edge
 * table and crossing storage for a given number of edges. Scratch members are reused between
 * calls, so one object must not serve two cuts at once.
 */
#include "slicing/Intersections.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "slicing/MeshError.h"

namespace cm {

// r is the box's half-width along the normal and s the centre's signed distance. With extents (1,
// 1, 1), normal (0, 1, 0), centre at the origin and distance -3, r = 1 and |s| = 3, so the plane
// misses.
bool Intersections::BoundPlaneIntersect(const Mesh& mesh, const Plane& plane) {
  Vector3 c = mesh.bounds.center, e = mesh.bounds.extents, n = plane.normal;
  float r = e.x * std::fabs(n.x) + e.y * std::fabs(n.y) + e.z * std::fabs(n.z);
  float s = Vector3::Dot(n, c) + plane.distance;
  return std::fabs(s) <= r;  // false when either is NaN
}

void Intersections::Fail(const char* text) { throw MeshError(text); }

void Intersections::ThrowBadIndex(int32_t index, int position, size_t vertexCount) {
  throw MeshError("Triangle index " + std::to_string(index) + " at position " + std::to_string(position) +
                  " is outside the source mesh (" + std::to_string(vertexCount) + " vertices).");
}

std::pair<Vector3, Vector2> Intersections::Intersect(const Plane& plane, Vector3 first, Vector3 second, Vector2 uv1,
                                                      Vector2 uv2) {
  const float d1 = plane.GetDistanceToPoint(first), d2 = plane.GetDistanceToPoint(second);
  // The ray from `first` meets the plane at t = d1 / (d1 - d2) of the edge.
  if (d1 == d2 || d1 == 0.0f || (d1 > 0) == (d2 > d1)) Fail("Line-Plane intersect in wrong direction");
  // Distances 2 and -2 meet at t = 0.5. Distances 2 and 1 head for the plane but reach it at t =
  // 2, past the end, and fail here. A second point exactly on the plane is accepted, with t = 1.
  if (d2 != 0.0f && (d1 > 0) == (d2 > 0)) Fail("Intersect outside of line");
  std::pair<Vector3, Vector2> r;
  float t;
  EdgeCrossing(first, second, d1, d2, uv1, uv2, r.first, r.second, t);
  return r;
}

bool Intersections::TrianglePlaneIntersect(const std::vector<Vector3>& vertices, const std::vector<Vector2>& uvs,
                                           const std::vector<int32_t>& triangles, int startIdx, const Plane& plane,
                                           TempMesh& posMesh, TempMesh& negMesh,
                                           std::array<Vector3, 2>& intersectVectors) {
  for (int k = 0; k < 3; ++k) {
    t[k] = triangles[startIdx + k];
    if (t[k] < 0 || static_cast<size_t>(t[k]) >= vertices.size() || static_cast<size_t>(t[k]) >= uvs.size())
      ThrowBadIndex(t[k], startIdx + k, vertices.size());
  }
  // Sides come from which vertices posMesh already holds, not from distances measured here, so
  // triangles sharing a vertex agree on its side.
  posMesh.ContainsKeys(triangles, startIdx, positive);
  if (positive[0] == positive[1] && positive[0] == positive[2]) {
    (positive[0] ? posMesh : negMesh).AddOgTriangle(t, vertices);
    return false;
  }
  for (int k = 0; k < 3; ++k) {
    v[k] = vertices[t[k]];
    u[k] = uvs[t[k]];
  }
  int lone;
  // Finds the corner that is alone on its side: for true, false, true it is 1, so next = 2 and
  // prev = 0. Taking the others in cyclic order preserves the triangle's winding.
  if (positive[0] != positive[1])
    lone = positive[0] == positive[2] ? 1 : 0;
  else
    lone = 2;
  const int next = (lone + 1) % 3, prev = (lone + 2) % 3;

  // Distances agree with the halves the caller chose: a positive vertex is never below 0, a
  // negative one always below.
  float d[3];
  for (int k = 0; k < 3; ++k) {
    float s = plane.GetDistanceToPoint(v[k]);
    // Rounding may put a vertex slightly on the wrong side, so its distance is clamped to the
    // chosen half. The negative limit is -FLT_MIN rather than 0, which keeps the two distances of
    // a cut edge from both being zero.
    d[k] = positive[k] ? std::max(s, 0.0f) : std::min(s, -FLT_MIN);
  }
  Crossing a, b;
  EdgeCrossing(v[lone], v[prev], d[lone], d[prev], u[lone], u[prev], a.point, a.uv, a.t);
  EdgeCrossing(v[lone], v[next], d[lone], d[next], u[lone], u[next], b.point, b.uv, b.t);

  TempMesh& loneMesh = positive[lone] ? posMesh : negMesh;
  TempMesh& pairMesh = positive[lone] ? negMesh : posMesh;
  const int32_t mL = loneMesh.MappedIndex(t[lone]), mN = pairMesh.MappedIndex(t[next]),
                mP = pairMesh.MappedIndex(t[prev]);
  float twiceArea;
  const Vector3 normal = FaceNormal(v[lone], v[next], v[prev], twiceArea);

  const Pieces kept(d[lone] == 0.0f, d[next] == 0.0f, d[prev] == 0.0f);
  // The old sizes are where the new pieces begin, so they are read before Resize; the cursors are
  // made afterwards, on the enlarged arrays.
  const size_t lv = loneMesh.vertices.size(), li = loneMesh.triangles.size();
  const size_t pv = pairMesh.vertices.size(), pi = pairMesh.triangles.size();
  loneMesh.Resize(lv + kept.LoneVertices(), li + kept.LoneIndices());
  pairMesh.Resize(pv + kept.PairVertices(), pi + kept.PairIndices());
  TempMesh::Cursor lc = loneMesh.CursorAt(lv, li), pc = pairMesh.CursorAt(pv, pi);
  EmitSplitOnPlane(lc, pc, mL, mN, mP, a, b, a.t, b.t, normal, twiceArea, kept);
  loneMesh.surfacearea += static_cast<float>(0.5 * lc.twiceArea);
  pairMesh.surfacearea += static_cast<float>(0.5 * pc.twiceArea);

  // The end points swap with the lone corner's side, so the segment keeps the same direction
  // relative to the positive half.
  if (positive[lone]) {
    intersectVectors[0] = a.point;
    intersectVectors[1] = b.point;
  } else {
    intersectVectors[0] = b.point;
    intersectVectors[1] = a.point;
  }
  return true;
}

// The table size is the smallest power of two, at least 16, that holds twice the edges, leaving it
// at most half full. For 20 edges it grows 16, 32, 64, giving mask 63 and shift 58.
void Intersections::BeginEdges(size_t edges) {
  size_t cap = 16;
  int bits = 4;
  while (cap < 2 * edges) {
    cap <<= 1;
    ++bits;
  }
  if (edgeKeys.size() < cap) {
    edgeKeys.resize(cap);
    edgeIds.resize(cap);
  }
  // Only the part in use is emptied, with -1 as the free mark; the arrays never shrink and may be
  // longer from an earlier, larger mesh.
  std::fill(edgeIds.begin(), edgeIds.begin() + static_cast<std::ptrdiff_t>(cap), -1);
  edgeMask = cap - 1;
  edgeShift = 64 - bits;
  if (crossings.size() < edges) crossings.resize(edges);
  crossingCount = 0;
}

}  // namespace cm
