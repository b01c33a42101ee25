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
// parameters; a sub-triangle of twice-area 1e-5 or less gets the zero normal. A sub-triangle a
// vertex on the plane collapses (the crossing on that vertex) is not written (Pieces).
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/math/math.h"
#include "platform/math/Mesh.h"
#include "slicing/TempMesh.h"

namespace cm {

class Intersections {
 public:
  /// Where a cut crosses one edge: position, texture coordinate, the edge parameter `t` measured
  /// from the end it was asked from, and (for a crossing of the cut's table) its number there.
  struct Crossing {
    Vector3 point;
    Vector2 uv;
    float t;
    int32_t id = -1;
  };

  /// Whether the plane meets the mesh's bounding box (mesh.bounds must be current). False for NaN.
  static bool BoundPlaneIntersect(const Mesh& mesh, const Plane& plane);

  /// The crossing of the edge between a (signed distance da, uv ua) and b (db, ub), which must lie
  /// on opposite sides (one of them may be at exactly 0). Symmetric: swapping the ends gives the
  /// same point and uv bit for bit.
  static void EdgeCrossing(Vector3 a, Vector3 b, float da, float db, Vector2 ua, Vector2 ub, Vector3& point,
                           Vector2& uv, float& tFromA) {
    const bool aFirst = NearerFirst(a, b, da, db);
    const Vector3 p = aFirst ? a : b, q = aFirst ? b : a;
    const Vector2 up = aFirst ? ua : ub, uq = aFirst ? ub : ua;
    float t;
    const int8_t end = PointOnEdge(p, q, aFirst ? da : db, aFirst ? db : da, point, t);
    uv = UvOnEdge(up, uq, t, end);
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

  /// Which pieces of a split have an area, from whether L, N and P lie on the plane (distance 0,
  /// where the crossings fall on the vertices): (L, B, A) unless A = B = L; (P, A, N) unless
  /// A = P; (N, A, B) unless A = B or B = N. A piece without area is not written at all.
  struct Pieces {
    bool lone, pan, nab;
    Pieces(bool lOnPlane, bool nOnPlane, bool pOnPlane)
        : lone(!lOnPlane), pan(!pOnPlane), nab(!lOnPlane && !nOnPlane) {}
    int LoneIndices() const { return 3 * lone; }
    int LoneVertices() const { return 2 * lone; }
    int PairIndices() const { return 3 * (pan + nab); }
    int PairVertices() const { return pan + 2 * nab; }
  };

  /// EmitSplit for a triangle with a vertex on the plane: writes only the pieces `kept` names,
  /// one after another.
  static void EmitSplitOnPlane(TempMesh::Cursor& loneHalf, TempMesh::Cursor& pairHalf, int32_t mL, int32_t mN,
                               int32_t mP, const Crossing& a, const Crossing& b, float tA, float tB, Vector3 normal,
                               float twiceArea, Pieces kept) {
    const float lone2 = twiceArea * tA * tB, pan2 = twiceArea * (1.0f - tA), nab2 = twiceArea * tA * (1.0f - tB);
    const Vector3 zero;
    if (kept.lone) {
      const Vector3 n = lone2 > kEpsilon ? normal : zero;
      loneHalf.Index(mL);
      loneHalf.Point(b.point, n, b.uv);
      loneHalf.Point(a.point, n, a.uv);
      loneHalf.twiceArea += lone2;
    }
    if (kept.pan) {
      pairHalf.Index(mP);
      pairHalf.Point(a.point, pan2 > kEpsilon ? normal : zero, a.uv);
      pairHalf.Index(mN);
      pairHalf.twiceArea += pan2;
    }
    if (kept.nab) {
      const Vector3 n = nab2 > kEpsilon ? normal : zero;
      pairHalf.Index(mN);
      pairHalf.Point(a.point, n, a.uv);
      pairHalf.Point(b.point, n, b.uv);
      pairHalf.twiceArea += nab2;
    }
  }

  /// Flat normal normalize(cross(n - l, p - n)) of triangle (l, n, p) (zero when that cross is
  /// 1e-5 long or less), and the cross's length.
  static Vector3 FaceNormal(Vector3 l, Vector3 n, Vector3 p, float& twiceArea) {
    return TempMesh::FaceNormal(l, n, p, twiceArea);
  }

  // Crossings of the current cut, one per edge, found through a small hash table keyed by the
  // edge's end points: copies of a vertex (a seam of the source, the private corners a cut gives
  // every split and cap triangle) share their edges' crossings, and so the crossings' numbers.
  /// Forgets the crossings and makes room for `edges` of them.
  void BeginEdges(size_t edges);
  /// The crossing of source edge (i, j), its point computed on the edge's first use, its texture
  /// coordinate from i's and j's own, its parameter measured from i. `d` holds the signed distances.
  Crossing EdgeOf(int32_t i, int32_t j, const Vector3* v, const Vector2* uv, const float* d) {
    const EndBits a = BitsOf(v[i]), b = BitsOf(v[j]);
    // The hash is symmetric in the two ends, and a slot holds its edge's first end first.
    size_t slot = static_cast<size_t>((Mix(a) + Mix(b)) >> edgeShift);
    int32_t id;
    bool iFirst = false;
    for (;;) {
      id = edgeIds[slot];
      if (id < 0) break;
      const EdgeKey& k = edgeKeys[slot];
      iFirst = a == k.first;
      if (iFirst ? b == k.second : a == k.second && b == k.first) break;
      slot = (slot + 1) & edgeMask;
    }
    if (id < 0) {
      iFirst = NearerFirst(v[i], v[j], d[i], d[j]);
      id = static_cast<int32_t>(crossingCount++);
      edgeIds[slot] = id;
      edgeKeys[slot] = iFirst ? EdgeKey{a, b} : EdgeKey{b, a};
      const int32_t f = iFirst ? i : j, s = iFirst ? j : i;
      OnEdge& c = crossings[static_cast<size_t>(id)];
      c.end = PointOnEdge(v[f], v[s], d[f], d[s], c.point, c.t);
    }
    const OnEdge& c = crossings[static_cast<size_t>(id)];
    Crossing out;
    out.point = c.point;
    out.uv = iFirst ? UvOnEdge(uv[i], uv[j], c.t, c.end) : UvOnEdge(uv[j], uv[i], c.t, c.end);
    out.t = iFirst ? c.t : 1.0f - c.t;
    out.id = id;
    return out;
  }
  /// Number of crossings computed since BeginEdges.
  size_t EdgeCount() const { return crossingCount; }

 private:
  // Scratch for the current triangle, reused for every call.
  std::array<Vector3, 3> v;
  std::array<Vector2, 3> u;
  std::array<int32_t, 3> t{};
  std::array<bool, 3> positive{};

  // The end nearer the plane comes first (ties in (x, y, z) order), so the step to the crossing is
  // the short one and the point keeps the precision of that end's coordinates; the order depends
  // on the end points' values only, so copies of an edge agree on it.
  static bool NearerFirst(Vector3 a, Vector3 b, float da, float db) {
    const float na = std::fabs(da), nb = std::fabs(db);
    return na < nb || (na == nb && (a.x < b.x || (a.x == b.x && (a.y < b.y || (a.y == b.y && a.z <= b.z)))));
  }
  /// The crossing of edge p -> q (p first, as above) at parameter t from p; returns 1 when it is
  /// p itself, 2 when it is q, else 0.
  static int8_t PointOnEdge(Vector3 p, Vector3 q, float dp, float dq, Vector3& point, float& t) {
    if (dp == 0.0f) {
      t = 0;
      point = p;
      return 1;
    }
    if (dq == 0.0f) {
      t = 1;
      point = q;
      return 2;
    }
    t = dp / (dp - dq);
    point = Vector3(p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.z + (q.z - p.z) * t);
    return 0;
  }
  static Vector2 UvOnEdge(Vector2 up, Vector2 uq, float t, int8_t end) {
    if (end == 1) return up;
    if (end == 2) return uq;
    return Vector2(up.x + (uq.x - up.x) * t, up.y + (uq.y - up.y) * t);
  }

  /// The bits of an end point, and of an edge's first and second ends.
  struct EndBits {
    uint64_t xy;
    uint32_t z;
    bool operator==(const EndBits& o) const { return xy == o.xy && z == o.z; }
  };
  struct EdgeKey {
    EndBits first, second;
  };
  static EndBits BitsOf(const Vector3& p) {
    EndBits e;
    std::memcpy(&e.xy, &p.x, 8);
    std::memcpy(&e.z, &p.z, 4);
    return e;
  }
  static uint64_t Mix(EndBits e) { return (e.xy ^ (static_cast<uint64_t>(e.z) << 21)) * 0x9E3779B97F4A7C15ull; }
  struct OnEdge {
    Vector3 point;
    float t;  ///< from the first end
    int8_t end;
  };
  std::vector<EdgeKey> edgeKeys;
  std::vector<int32_t> edgeIds;  ///< per slot, the crossing's number, -1 when free
  std::vector<OnEdge> crossings;
  size_t crossingCount = 0;
  size_t edgeMask = 0;
  int edgeShift = 64;

  [[noreturn]] static void ThrowBadIndex(int32_t index, int position, size_t vertexCount);
  [[noreturn]] static void Fail(const char* text);
};

}  // namespace cm
