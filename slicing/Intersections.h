// Intersections: the per-triangle geometry of a cut.
//
// TrianglePlaneIntersect sends a source triangle whole to one half, or splits it at the plane:
// the lone vertex L (the one on its own side) keeps triangle (L, B, A) in its half, the other two
// vertices N, P get (P, A, N) and (N, A, B) in theirs, where A lies on edge L-P and B on edge L-N,
// both computed from L. The crossing pair is (A, B) when L is positive, else (B, A), so that along
// a closed, consistently wound mesh the pairs follow each other head to tail around the cut.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Mesh.h"
#include "platform/math.h"
#include "slicing/TempMesh.h"

namespace cm {

class Intersections {
 public:
  /// Whether the plane meets the mesh's bounding box (mesh.bounds must be current). False for NaN.
  static bool BoundPlaneIntersect(const Mesh& mesh, const Plane& plane);

  /// Where the edge first -> second crosses the plane, and the texture coordinate interpolated
  /// there. Raises MeshError "Line-Plane intersect in wrong direction" when the edge is parallel or
  /// the crossing is not strictly ahead of `first`, "Intersect outside of line" past `second`.
  [[gnu::always_inline]] std::pair<Vector3, Vector2> Intersect(const Plane& plane, Vector3 first, Vector3 second,
                                                                 Vector2 uv1, Vector2 uv2) {
    // The normalisation and the edge length share one square root (|first - second| = |second - first|).
    Vector3 edge = second - first;
    float length = edge.magnitude();
    float invLength = 1.0f / length;
    edgeRay.origin = first;
    edgeRay.direction = length > kEpsilon ? edge * invLength : Vector3();

    float a = Vector3::Dot(edgeRay.direction, plane.normal);
    if (a == 0.0f) Fail("Line-Plane intersect in wrong direction");
    float h = (-Vector3::Dot(first, plane.normal) - plane.distance) / a;
    if (!(h > 0.0f)) Fail("Line-Plane intersect in wrong direction");
    if (h > length) Fail("Intersect outside of line");

    Vector3 point = edgeRay.origin + edgeRay.direction * h;
    float f = Scalar::Clamp01(h * invLength);
    Vector2 uv(uv1.x + (uv2.x - uv1.x) * f, uv1.y + (uv2.y - uv1.y) * f);
    return {point, uv};
  }

  /// Handles triangle triangles[startIdx..startIdx+2]. Every source vertex must already be in
  /// `posMesh` (signed distance >= 0) or `negMesh`. Returns true and writes the crossing pair
  /// when the triangle was split, false when it went whole to one half.
  bool TrianglePlaneIntersect(const std::vector<Vector3>& vertices, const std::vector<Vector2>& uvs,
                              const std::vector<int32_t>& triangles, int startIdx, const Plane& plane,
                              TempMesh& posMesh, TempMesh& negMesh, std::array<Vector3, 2>& intersectVectors) {
    // The common case, a triangle wholly on one side, stays inline; the split is out of line.
    for (int k = 0; k < 3; ++k) {
      t[k] = triangles[startIdx + k];
      if (t[k] < 0 || static_cast<size_t>(t[k]) >= vertices.size() || static_cast<size_t>(t[k]) >= uvs.size())
        ThrowBadIndex(t[k], startIdx + k, vertices.size());
    }
    posMesh.ContainsKeys(triangles, startIdx, positive);
    if (positive[0] == positive[1] && positive[0] == positive[2]) {
      (positive[0] ? posMesh : negMesh).AddOgTriangle(t, vertices);
      return false;
    }
    Split(vertices, uvs, plane, posMesh, negMesh, intersectVectors);
    return true;
  }

 private:
  // Scratch for the current triangle, reused for every call.
  std::array<Vector3, 3> v;
  std::array<Vector2, 3> u;
  std::array<int32_t, 3> t{};
  std::array<bool, 3> positive{};
  Ray edgeRay;

  /// Splits the loaded triangle (t, positive) at the plane.
  void Split(const std::vector<Vector3>& vertices, const std::vector<Vector2>& uvs, const Plane& plane,
             TempMesh& posMesh, TempMesh& negMesh, std::array<Vector3, 2>& intersectVectors);
  [[noreturn]] static void ThrowBadIndex(int32_t index, int position, size_t vertexCount);
  [[noreturn]] static void Fail(const char* text);
};

}  // namespace cm
