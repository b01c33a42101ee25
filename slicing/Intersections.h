// Intersections: the per-triangle geometry of a cut.
//
// TrianglePlaneIntersect sends a source triangle whole to one half, or splits it at the plane:
// the lone vertex L (the one on its own side) keeps triangle (L, B, A) in its half, the other two
// vertices N, P get (P, A, N) and (N, A, B) in theirs, where A lies on edge L-P and B on edge L-N.
// The crossing pair is (A, B) when L is positive, else (B, A), so that along a closed,
// consistently wound mesh the pairs follow each other head to tail around the cut.
//
// Precision. The crossing of an edge is computed from its two end points and their signed
// distances, always starting from the end point nearer the plane, so the two
// triangles sharing an edge (even through separate copies of its vertices) get bit-identical
// points and the outline closes exactly. The parameter is t = d1 / (d1 - d2) with d1, d2 on
// opposite sides, which lies in [0, 1] by construction: a split never fails, and an end point at
// distance 0 is the crossing itself. The sub-triangles lie in the source triangle's plane, so
// their flat normal is the source triangle's, and their areas are its area scaled by the edge
// parameters; a sub-triangle of twice-area 1e-5 or less gets the zero normal.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Mesh.h"
#include "platform/math.h"
#include "slicing/TempMesh.h"

namespace cm {

class Intersections {
 public:
  /// Where a cut crosses one edge: position, texture coordinate, and the edge parameter `t`
  /// measured from source vertex `from`.
  struct Crossing {
    Vector3 point;
    Vector2 uv;
    float t;
    int32_t from;
  };

  /// Whether the plane meets the mesh's bounding box (mesh.bounds must be current). False for NaN.
  static bool BoundPlaneIntersect(const Mesh& mesh, const Plane& plane);

  /// The crossing of the edge between a (signed distance da, uv ua) and b (db, ub), which must lie
  /// on opposite sides (one of them may be at exactly 0). Symmetric: swapping the ends gives the
  /// same point and uv bit for bit.
  static void EdgeCrossing(Vector3 a, Vector3 b, float da, float db, Vector2 ua, Vector2 ub, Vector3& point,
                           Vector2& uv, float& tFromA) {
    // The end nearer the plane comes first (ties in (x, y, z) order), so the step to the crossing
    // is the short one and the point keeps the precision of that end's coordinates.
    const float na = std::fabs(da), nb = std::fabs(db);
    const bool aFirst =
        na < nb || (na == nb && (a.x < b.x || (a.x == b.x && (a.y < b.y || (a.y == b.y && a.z <= b.z)))));
    const Vector3 p = aFirst ? a : b, q = aFirst ? b : a;
    const Vector2 up = aFirst ? ua : ub, uq = aFirst ? ub : ua;
    const float dp = aFirst ? da : db, dq = aFirst ? db : da;
    float t;
    if (dp == 0.0f) {
      t = 0;
      point = p;
      uv = up;
    } else if (dq == 0.0f) {
      t = 1;
      point = q;
      uv = uq;
    } else {
      t = dp / (dp - dq);
      point = Vector3(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t);
      uv = Vector2(up.x + (uq.x - up.x) * t, up.y + (uq.y - up.y) * t);
    }
    tFromA = aFirst ? t : 1.0f - t;
  }

  /// Where the edge first -> second crosses the plane, and the texture coordinate interpolated
  /// there. Raises MeshError "Line-Plane intersect in wrong direction" when the edge does not
  /// reach the plane strictly ahead of `first` (parallel, zero length, pointing away, or starting
  /// on it), "Intersect outside of line" when the crossing lies past `second`.
  std::pair<Vector3, Vector2> Intersect(const Plane& plane, Vector3 first, Vector3 second, Vector2 uv1, Vector2 uv2);

  /// Handles triangle triangles[startIdx..startIdx+2]. Every source vertex must already be in
  /// `posMesh` (the positive side, distance >= 0) or `negMesh`. Returns true and writes the
  /// crossing pair when the triangle was split, false when it went whole to one half.
  bool TrianglePlaneIntersect(const std::vector<Vector3>& vertices, const std::vector<Vector2>& uvs,
                              const std::vector<int32_t>& triangles, int startIdx, const Plane& plane,
                              TempMesh& posMesh, TempMesh& negMesh, std::array<Vector3, 2>& intersectVectors);

  /// Writes the three triangles of a split: L's half gets (L, B, A), the other half (P, A, N) and
  /// (N, A, B). mL, mN, mP are the vertices' indices in their halves, tA and tB the parameters of
  /// A and B measured from L, `normal` and `twiceArea` those of the source triangle (L, N, P).
  static void EmitSplit(TempMesh::Cursor& loneHalf, TempMesh::Cursor& pairHalf, int32_t mL, int32_t mN, int32_t mP,
                        const Crossing& a, const Crossing& b, float tA, float tB, Vector3 normal, float twiceArea) {
    const float lone2 = twiceArea * tA * tB, pan2 = twiceArea * (1.0f - tA), nab2 = twiceArea * tA * (1.0f - tB);
    const Vector3 zero;
    const Vector3 nLone = lone2 > kEpsilon ? normal : zero, nPan = pan2 > kEpsilon ? normal : zero,
                  nNab = nab2 > kEpsilon ? normal : zero;
    // Every field is read before the first store: an index store could otherwise alias a
    // cursor's vertex count and force it to be reread.
    Vector3 *lv = loneHalf.v, *ln = loneHalf.n, *pv = pairHalf.v, *pn = pairHalf.n;
    Vector2 *lu = loneHalf.uv, *pu = pairHalf.uv;
    int32_t *lt = loneHalf.tri, *pt = pairHalf.tri;
    const int32_t l0 = loneHalf.vertex, p0 = pairHalf.vertex;
    loneHalf.tri = lt + 3;
    loneHalf.vertex = l0 + 2;
    pairHalf.tri = pt + 6;
    pairHalf.vertex = p0 + 3;
    loneHalf.twiceArea += lone2;
    pairHalf.twiceArea += pan2 + nab2;
    // L's half: (L, B, A).
    lt[0] = mL;
    lt[1] = l0;
    lt[2] = l0 + 1;
    lv[l0] = b.point;
    ln[l0] = nLone;
    lu[l0] = b.uv;
    lv[l0 + 1] = a.point;
    ln[l0 + 1] = nLone;
    lu[l0 + 1] = a.uv;
    // The pair's half: (P, A, N) and (N, A, B), each with its own copies of A and B.
    pt[0] = mP;
    pt[1] = p0;
    pt[2] = mN;
    pt[3] = mN;
    pt[4] = p0 + 1;
    pt[5] = p0 + 2;
    pv[p0] = a.point;
    pn[p0] = nPan;
    pu[p0] = a.uv;
    pv[p0 + 1] = a.point;
    pn[p0 + 1] = nNab;
    pu[p0 + 1] = a.uv;
    pv[p0 + 2] = b.point;
    pn[p0 + 2] = nNab;
    pu[p0 + 2] = b.uv;
  }

  /// Flat normal normalize(cross(n - l, p - n)) of triangle (l, n, p) (zero when that cross is
  /// 1e-5 long or less), and the cross's length.
  static Vector3 FaceNormal(Vector3 l, Vector3 n, Vector3 p, float& twiceArea) {
    return TempMesh::FaceNormal(l, n, p, twiceArea);
  }

  // Crossings of the current cut, one per source edge (i, j), found through a small hash table.
  /// Forgets the crossings and makes room for `edges` of them.
  void BeginEdges(size_t edges);
  /// The crossing of source edge (i, j), computed on first use. `d` holds the signed distances.
  const Crossing& EdgeOf(int32_t i, int32_t j, const Vector3* v, const Vector2* uv, const float* d) {
    const uint32_t lo = static_cast<uint32_t>(i < j ? i : j), hi = static_cast<uint32_t>(i < j ? j : i);
    const uint64_t key = (static_cast<uint64_t>(lo) << 32) | hi;
    size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> edgeShift);
    for (;;) {
      if (edgeKeys[slot] == key) return crossings[edgeSlots[slot]];
      if (edgeKeys[slot] == kNoEdge) break;
      slot = (slot + 1) & edgeMask;
    }
    edgeKeys[slot] = key;
    edgeSlots[slot] = static_cast<int32_t>(crossingCount);
    Crossing& c = crossings[crossingCount++];
    EdgeCrossing(v[lo], v[hi], d[lo], d[hi], uv[lo], uv[hi], c.point, c.uv, c.t);
    c.from = static_cast<int32_t>(lo);
    return c;
  }
  /// Number of crossings computed since BeginEdges.
  size_t EdgeCount() const { return crossingCount; }

 private:
  // Scratch for the current triangle, reused for every call.
  std::array<Vector3, 3> v;
  std::array<Vector2, 3> u;
  std::array<int32_t, 3> t{};
  std::array<bool, 3> positive{};

  static constexpr uint64_t kNoEdge = ~uint64_t{0};
  std::vector<uint64_t> edgeKeys;
  std::vector<int32_t> edgeSlots;
  std::vector<Crossing> crossings;
  size_t crossingCount = 0;
  size_t edgeMask = 0;
  int edgeShift = 64;

  [[noreturn]] static void ThrowBadIndex(int32_t index, int position, size_t vertexCount);
  [[noreturn]] static void Fail(const char* text);
};

}  // namespace cm
