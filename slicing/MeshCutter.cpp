#include "slicing/MeshCutter.h"

#include <algorithm>
#include <cmath>

#include "slicing/MeshError.h"
#include "slicing/MeshUtils.h"

namespace cm {

MeshCutter::MeshCutter(int initialArraySize) : positiveMesh(initialArraySize), negativeMesh(initialArraySize) {
  size_t n = initialArraySize > 0 ? static_cast<size_t>(initialArraySize) : 0;
  addedPairs.reserve(n);
  corners.reserve(n);
  directions.reserve(n);
}

bool MeshCutter::SliceMesh(const Mesh& mesh, const Plane& slice) {
  // Taken before the bounds test so that GetFirstVertex reflects this call either way.
  hasFirstVertex = !mesh.vertices.empty();
  if (hasFirstVertex) firstVertex = mesh.vertices[0];
  if (!Intersections::BoundPlaneIntersect(mesh, slice)) return false;

  const std::vector<Vector3>& ogVertices = mesh.vertices;
  const std::vector<int32_t>& ogTriangles = mesh.triangles;
  const std::vector<Vector3>& ogNormals = mesh.normals;
  const std::vector<Vector2>& ogUvs = mesh.uv;

  positiveMesh.Clear();
  negativeMesh.Clear();
  addedPairs.clear();

  // Every vertex is copied, so the lists are checked once here rather than per vertex.
  const int count = static_cast<int>(ogVertices.size());
  if (ogNormals.size() < ogVertices.size() || ogUvs.size() < ogVertices.size())
    positiveMesh.AddVertex(ogVertices, ogNormals, ogUvs, static_cast<int>(std::min(ogNormals.size(), ogUvs.size())));
  for (int i = 0; i < count; ++i) {
    if (slice.GetDistanceToPoint(ogVertices[i]) >= 0.0f)
      positiveMesh.AddVertexUnchecked(ogVertices, ogNormals, ogUvs, i);
    else
      negativeMesh.AddVertexUnchecked(ogVertices, ogNormals, ogUvs, i);
  }
  if (negativeMesh.vertices.empty()) return false;
  if (positiveMesh.vertices.empty()) return false;

  for (size_t i = 0; i + 2 < ogTriangles.size(); i += 3) {
    if (intersect.TrianglePlaneIntersect(ogVertices, ogUvs, ogTriangles, static_cast<int>(i), slice, positiveMesh,
                                         negativeMesh, intersectPair)) {
      addedPairs.push_back(intersectPair[0]);
      addedPairs.push_back(intersectPair[1]);
    }
  }
  if (!addedPairs.empty()) {
    FillBoundaryFace(addedPairs);
    return true;
  }
  throw MeshError("Error: if added pairs is empty, we should have returned false earlier");
}

Vector3 MeshCutter::GetFirstVertex() const {
  if (!hasFirstVertex)
    throw MeshError("Error: Either the mesh has no vertices or GetFirstVertex was called before SliceMesh.");
  return firstVertex;
}

void MeshCutter::FillBoundaryFace(std::vector<Vector3>& added) {
  MeshUtils::ReorderList(added);
  const std::vector<Vector3>& face = FindRealPolygon(added);

  const int n = static_cast<int>(face.size());
  if (n < 3) return;
  // Zigzag in from both ends: (n-1, 0, 1), (n-1, 1, n-2), (n-2, 1, 2), ...
  int fwd = 0, bwd = n - 1, nxt = 1;
  bool forward = true;
  for (;;) {
    AddTriangle(face, bwd, fwd, nxt);
    if (forward)
      fwd = nxt;
    else
      bwd = nxt;
    forward = !forward;
    nxt = forward ? fwd + 1 : bwd - 1;
    if (nxt == fwd || nxt == bwd) break;
  }
}

// Vector3::Angle(d1, d2) > threshold, without the arc cosine. The shared angle is
// acos(clamp(cos)) * 57.29578 in floats; below a cosine of exactly 1 the smallest angle it can
// give, acos(0.99999994f), is about 0.0198 degrees, far above the threshold, so the angle exceeds
// the threshold exactly when the clamped cosine is below 1 (and never for a NaN or a zero vector).
bool MeshCutter::AngleAboveThreshold(Vector3 d1, Vector3 d2) {
  static_assert(threshold < 0.0198f);
  float denom = std::sqrt(d1.sqrMagnitude() * d2.sqrMagnitude());
  if (denom < 1e-15f) return false;
  return Scalar::Clamp(Vector3::Dot(d1, d2) / denom, -1.0f, 1.0f) < 1.0f;
}

const std::vector<Vector3>& MeshCutter::FindRealPolygon(const std::vector<Vector3>& pairs) {
  corners.clear();
  const size_t segs = pairs.size() / 2;
  directions.clear();
  for (size_t k = 0; k < segs; ++k) directions.push_back(Vector3::Normalize(pairs[2 * k + 1] - pairs[2 * k]));
  for (size_t k = 0; k < segs; ++k) {
    const Vector3 d1 = directions[k];
    if (Vector3::Exactly(d1, Vector3::zero())) continue;  // no direction, so never a corner
    // Compare with the next segment that has a direction (after the last comes the first). A
    // zero-length piece, from a triangle whose lone vertex lies within rounding of the plane,
    // would otherwise hide the corner before it and leave the cap short of that corner.
    Vector3 d2 = d1;
    for (size_t j = k + 1;; ++j) {
      if (j >= segs) j = 0;
      if (j == k) break;
      if (!Vector3::Exactly(directions[j], Vector3::zero())) {
        d2 = directions[j];
        break;
      }
    }
    if (AngleAboveThreshold(d1, d2)) corners.push_back(pairs[2 * k + 1]);
  }
  return corners;
}

void MeshCutter::AddTriangle(const std::vector<Vector3>& face, int t1, int t2, int t3) {
  tempTriangle = {face[t1], face[t2], face[t3]};
  positiveMesh.AddTriangle(tempTriangle);
  tempTriangle = {face[t1], face[t3], face[t2]};
  negativeMesh.AddTriangle(tempTriangle);
}

}  // namespace cm
