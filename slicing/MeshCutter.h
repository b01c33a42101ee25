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
// SliceMesh returns false when the plane does not cut the mesh (it misses the mesh's bounds, or
// every vertex lies on one side); true when both halves hold a result. It raises MeshError with
// "Line-Plane intersect in wrong direction" / "Intersect outside of line" (a split edge at the
// limits of float precision) or "Error: if added pairs is empty, we should have returned false
// earlier" (vertices on both sides but no triangle across the plane). After an error the halves
// are partly written and must not be used; the next SliceMesh clears them. The source mesh is
// never modified, and not copied: it must stay unchanged while SliceMesh runs.
//
// Preconditions: mesh.bounds is current, and there is one normal and one uv per vertex (a missing
// one raises MeshError). Only the mesh's triangle list is cut.
//
// Both halves keep the source winding. On a closed mesh whose triangles (A, B, C) have outward
// normals cross(B - A, C - A), the positive cap faces against the plane normal and the negative
// cap along it. The cap is a zigzag strip over the outline's corner points (collinear points
// dropped), exact for the single convex outline a convex solid gives; its points are new vertices
// with flat normals and uv (0, 0). "Collinear" is as the shared float angle sees it: below about
// 0.02 degrees a corner merges, which can leave a sliver of that angle open beside the cap.
// Zero-length outline pieces (a lone vertex within rounding of the plane) are passed over when
// corners are found, so they never hide a real corner. An outline that cannot be closed logs
// "Huh?" and is capped from the partly ordered list.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Mesh.h"
#include "platform/math.h"
#include "slicing/Intersections.h"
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
  // The source lists are read in place during SliceMesh (a copy of a large mesh costs as much as
  // a plain split of it); only the first vertex is kept, for GetFirstVertex.
  Vector3 firstVertex;
  bool hasFirstVertex = false;
  std::array<Vector3, 2> intersectPair;
  std::array<Vector3, 3> tempTriangle;
  Intersections intersect;
  std::vector<Vector3> corners;     ///< FindRealPolygon's result, kept to reuse its storage
  std::vector<Vector3> directions;  ///< FindRealPolygon's scratch: each segment's direction

  void FillBoundaryFace(std::vector<Vector3>& added);
  const std::vector<Vector3>& FindRealPolygon(const std::vector<Vector3>& pairs);
  void AddTriangle(const std::vector<Vector3>& face, int t1, int t2, int t3);
  static bool AngleAboveThreshold(Vector3 d1, Vector3 d2);
};

}  // namespace cm
