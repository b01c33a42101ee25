// MeshCutter: cuts a triangle mesh by a plane into a positive half (signed distance >= 0) and a
// negative half, and caps both over the cut face.
//
// Usage:
//   MeshCutter cutter(256);                  // once; reused for every cut
//   if (cutter.SliceMesh(mesh, plane)) {     // plane in the mesh's local frame
//     const TempMesh& pos = cutter.PositiveMesh();
//     const TempMesh& neg = cutter.NegativeMesh();
//   }
//
// SliceMesh returns false when the plane does not cut the mesh: it misses the mesh's bounds, or no
// vertex lies beyond the plane on one of its sides (a plane that only touches the mesh along a
// face, an edge or a corner cuts nothing). True when both halves hold a result. It raises
// MeshError "Error: if added pairs is empty, we should have returned false earlier" when vertices
// lie on both sides but no triangle spans the plane (parts of the mesh not joined across it), and
// on broken input (a triangle index outside the vertices, a normal or uv missing). After an error
// the halves are partly written and must not be used; the next SliceMesh clears them. The source
// mesh is never modified, and not copied: it must stay unchanged while SliceMesh runs.
//
// Preconditions: mesh.bounds is current. Only the mesh's triangle list is cut.
//
// Sides. Each vertex gets one signed distance. A vertex within rounding of the plane (|distance|
// at most the float error of computing it, from the mesh's extent and the plane) counts as lying
// on it: it goes to the positive half, like a distance of exactly 0, and is itself the crossing
// point of its edges, so a plane through a vertex or along an edge cuts as its neighbours do.
// Every crossed edge is computed once, from its end points in a fixed order (Intersections), so
// neighbouring triangles share their outline points bit for bit, copies of a vertex (a seam)
// included; each triangle keeps its own vertices' texture coordinates. A piece of a split without
// area (a crossing on a vertex on the plane, or crossings rounding puts on one point) and a cap
// triangle over three corners on a line are not written: a later cut through one would find no
// plane in it.
//
// Both halves keep the source winding. On a closed mesh whose triangles (A, B, C) have outward
// normals cross(B - A, C - A), the positive cap faces against the plane normal and the negative
// cap along it. The cap is a zigzag strip over the outline's corner points (collinear points
// dropped), exact for the single convex outline a convex solid gives; its points are new vertices
// with flat normals and uv (0, 0). "Collinear" is as the shared float angle sees it (below about
// 0.02 degrees a corner merges), except that a point more than a ten-millionth of the outline's
// size off the line through its neighbours stays a corner, so no sliver opens beside the cap.
// Pieces that meet at their crossings are chained through the crossings' numbers; the rest (gaps,
// joints at a vertex on the plane) by the search of MeshUtils, which gives the same order.
// Outline pieces shorter than the normalize threshold have no direction and are passed over when
// corners are found, so they never hide a real corner. An outline the chaining cannot close
// because rounding at a T-junction of the source opened a gap wider than the match distance is
// put in order around its centre (the outline of a convex solid being convex), as is one with a
// gap as long as an edge the plane runs along (see OrderAroundTheCentre) when its pieces and the
// spans between them make a convex polygon; any other that is open logs "Huh?" and is capped
// from the partly ordered list.
//
// Cost: a cut makes one pass over the vertices, which takes each one's distance and copies it into
// its half, and one over the triangles, which writes every whole triangle and its area and notes
// the spanning ones with the places they take; one pass over the spanning triangles then finds
// their crossings, writes them and collects the outline, which is chained in linear time when its
// joints are exact (the common case), and from which the cap is made. The lists
// only grow while they are written and take their final size once the cap is known; re-cutting
// a mesh of the same size allocates nothing.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/math/math.h"
#include "platform/math/Mesh.h"
#include "slicing/Intersections.h"
#include "slicing/MeshUtils.h"
#include "slicing/TempMesh.h"

namespace cm {

class MeshCutter {
 public:
  /// Smallest angle in degrees between consecutive outline segments for a corner.
  static constexpr float threshold = 1e-6f;

  /// Reserves every list for `initialArraySize` vertices (3x for indices).
  explicit MeshCutter(int initialArraySize);

  const TempMesh& PositiveMesh() const { return positiveMesh; }
  const TempMesh& NegativeMesh() const { return negativeMesh; }

  bool SliceMesh(const Mesh& mesh, const Plane& slice);

  /// First vertex of the mesh given to the latest SliceMesh (set even when it returned false).
  /// Raises MeshError when no vertex has been loaded.
  Vector3 GetFirstVertex() const;

 private:
  TempMesh positiveMesh;
  TempMesh negativeMesh;
  std::vector<Vector3> addedPairs;
  std::vector<int32_t> pieceIds;  ///< per point of addedPairs, the number of its crossing (may be longer)
  // The source lists are read in place during SliceMesh (a copy of a large mesh costs as much as
  // a plain split of it); only the first vertex is kept, for GetFirstVertex.
  Vector3 firstVertex;
  bool hasFirstVertex = false;
  Intersections intersect;
  std::vector<Vector3> corners;     ///< FindRealPolygon's result (at its start), kept to reuse its storage
  std::vector<Vector3> directions;  ///< FindRealPolygon's scratch: each segment's direction
  std::vector<float> distances;     ///< signed distance per source vertex, 0 for one on the plane
  /// Per source vertex: its index in the positive half, or the index's complement (~, below 0) in
  /// the negative half, so one load gives both the side and the index.
  std::vector<int32_t> halfIndex;
  /// A spanning triangle met in the pass over the triangles: its number, and its first index slot
  /// and first new vertex in each half.
  struct SplitAt {
    int32_t triangle, posSlot, negSlot, posVertex, negVertex;
  };
  std::vector<SplitAt> splitAt;  ///< the spanning triangles in source order (room for all)
  MeshUtils::Scratch reorderScratch;
  TempMesh::Cursor capCursors[2] = {};  ///< where the cap's triangles go, negative then positive

  /// Splits spanning source triangle `t`, noted as `at`: finds its crossings, writes its three
  /// triangles into the halves' lists at the places `at` gives (adding twice their areas to
  /// posTwice and negTwice), and its outline piece, unless it has no length, at `pair` and the
  /// numbers of its crossings at `ids` (widening the bounds lo, hi over it). True when it wrote one.
  [[gnu::always_inline]] bool Split(const int32_t* t, const SplitAt& at, const Vector3* ogVertices, const Vector2* ogUvs,
                                    const TempMesh::Cursor& posBase, const TempMesh::Cursor& negBase, double& posTwice,
                                    double& negTwice, Vector3& lo, Vector3& hi, Vector3* pair, int32_t* ids);
  /// Split's rare path, out of line: writes the pieces of a split some of whose pieces have next
  /// to no area, leaving out those a vertex on the plane collapses, and notes (collapsed) those
  /// that rounding does.
  [[gnu::noinline]] void SplitThin(int32_t tL, int32_t tN, int32_t tP, const Vector3* ogVertices,
                                   TempMesh::Cursor& lone, TempMesh::Cursor& other, const Intersections::Crossing& a,
                                   const Intersections::Crossing& b, Vector3 normal, float twiceArea);
  /// Triangle `t`'s lone vertex (the one whose side in `half` differs), then the next and the
  /// previous in winding order.
  static void LoneFirst(const int32_t* t, const int32_t* half, int32_t& tL, int32_t& tN, int32_t& tP);
  /// `a` when `first`, else `b`.
  static TempMesh::Cursor Pick(bool first, const TempMesh::Cursor& a, const TempMesh::Cursor& b);
  bool collapsed = false;  ///< a split of the current cut wrote a piece without area
  /// Takes the split pieces without area out of the first `indexEnd` indices of `m` (whose first
  /// `copies` vertices are copies of source vertices), with their new points; updates the ends.
  static void DropPiecesWithoutArea(TempMesh& m, int32_t copies, size_t& indexEnd, int32_t& vertexEnd);
  /// Whether triangle (a, b, c) has no area at all: its corners on one line.
  static bool NoArea(Vector3 a, Vector3 b, Vector3 c);
  /// Grows the vertex lists of `m` to `count` when they are shorter.
  static void GrowVertices(TempMesh& m, size_t count);
  /// Chains the outline pieces, whose bounds are `extent` across at the most, and returns the
  /// cap's corner points.
  std::span<const Vector3> OrderOutline(std::vector<Vector3>& added, Vector3 normal, float extent);
  /// Orders the pieces of an outline the chaining could not close by angle round its centre in
  /// the plane of `normal`, spanning the gaps between them; false (nothing changed) when it is open.
  bool OrderAroundTheCentre(std::vector<Vector3>& pairs, Vector3 normal);
  /// Chains the pieces through the numbers of their crossings (pieceIds) into `ordered`; false
  /// unless that gives one loop with every joint exact.
  bool ChainByCrossings(const std::vector<Vector3>& pairs);
  static constexpr size_t kMostLooseEnds = 16;  ///< ends ChainByCrossings matches by position at most
  std::vector<int32_t> startOf;    ///< ChainByCrossings' scratch: the piece starting at each crossing
  std::vector<int32_t> successor;  ///< ChainByCrossings' scratch: successors, loose ends, free starts
  std::vector<uint8_t> taken;      ///< ChainByCrossings' scratch: whether a piece's start is some end's
  std::vector<Vector3> ordered;    ///< ChainByCrossings' result (at its start)
  struct AroundCentre {
    double angle;
    Vector3 start, end;
  };
  std::vector<AroundCentre> aroundCentre;  ///< OrderAroundTheCentre's scratch
  /// Whether the pieces in aroundCentre, with the spans between them, make a convex polygon
  /// turning about `normal` the way `anticlockwise` says (sides below `shortest` not counted).
  bool TurnsOneWay(Vector3 normal, bool anticlockwise, double shortest) const;
  /// Writes the cap over `face` at capCursors.
  void FillBoundaryFace(std::span<const Vector3> face);
  /// The cap's corners of the chained outline `pairs`; `exactJoints` when every piece starts
  /// exactly where the one before ends (else a gap's far end is a corner too).
  std::span<const Vector3> FindRealPolygon(const std::vector<Vector3>& pairs, bool exactJoints);
  /// FindRealPolygon for any chained outline: pieces without a direction passed over, and the far
  /// end of a bridged gap kept as a corner.
  std::span<const Vector3> CornersOfAnyOutline(const std::vector<Vector3>& pairs);
  /// FindRealPolygon's fast path for the `segs` chained pieces at `pt`, every joint exact: writes
  /// the corners at the start of `corners` and returns their number, or kNoDirection when a piece
  /// has no direction.
  size_t CornersOfExactOutline(const Vector3* pt, size_t segs);
  static constexpr size_t kNoDirection = ~size_t{0};
  std::vector<double> lanes;  ///< CornersOfExactOutline's columns of piece directions
  void AddTriangle(std::span<const Vector3> face, int t1, int t2, int t3);
  static bool AngleAboveThreshold(Vector3 d1, Vector3 d2);
  /// The index in its half of a source vertex, from its halfIndex entry.
  static int32_t Slot(int32_t h) { return h >= 0 ? h : ~h; }
  bool OffTheLine(Vector3 from, Vector3 joint, Vector3 to) const;
  float straightness = 0;  ///< distance off the line that keeps a corner: a ten-millionth of the outline's size
};

}  // namespace cm
