#include "slicing/Intersections.h"

#include <cmath>
#include <string>

#include "slicing/MeshError.h"

namespace cm {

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

void Intersections::Split(const std::vector<Vector3>& vertices, const std::vector<Vector2>& uvs, const Plane& plane,
                          TempMesh& posMesh, TempMesh& negMesh, std::array<Vector3, 2>& intersectVectors) {
  // Positions and uvs are only needed for a triangle that is split.
  for (int k = 0; k < 3; ++k) {
    v[k] = vertices[t[k]];
    u[k] = uvs[t[k]];
  }

  int lone;
  if (positive[0] != positive[1])
    lone = positive[0] == positive[2] ? 1 : 0;
  else
    lone = 2;
  int next = (lone + 1) % 3, prev = (lone + 2) % 3;

  auto [a, uvA] = Intersect(plane, v[lone], v[prev], u[lone], u[prev]);
  auto [b, uvB] = Intersect(plane, v[lone], v[next], u[lone], u[next]);

  TempMesh& loneMesh = positive[lone] ? posMesh : negMesh;
  TempMesh& pairMesh = positive[lone] ? negMesh : posMesh;
  loneMesh.AddSlicedTriangle(t[lone], b, a, uvB, uvA);
  pairMesh.AddSlicedTriangle(t[prev], a, uvA, t[next]);
  pairMesh.AddSlicedTriangle(t[next], a, b, uvA, uvB);

  if (positive[lone]) {
    intersectVectors[0] = a;
    intersectVectors[1] = b;
  } else {
    intersectVectors[0] = b;
    intersectVectors[1] = a;
  }
}

}  // namespace cm
