#include "slicing/TempMesh.h"

namespace cm {

TempMesh::TempMesh(int vertexCapacity) {
  size_t n = vertexCapacity > 0 ? static_cast<size_t>(vertexCapacity) : 0;
  vertices.reserve(n);
  normals.reserve(n);
  uvs.reserve(n);
  triangles.reserve(3 * n);
  vMapping.reserve(n);
}

void TempMesh::Clear() {
  vertices.clear();
  normals.clear();
  uvs.clear();
  triangles.clear();
  vMapping.clear();
  surfacearea = 0;
}

void TempMesh::AddSlicedTriangle(int i1, Vector3 v2, Vector2 uv2, int i3) {
  int32_t a = Mapped(i1), c = Mapped(i3);
  Vector3 n = Vector3::Normalize(Vector3::Cross(v2 - vertices[a], vertices[c] - v2));
  triangles.push_back(a);
  AddPoint(v2, n, uv2);
  triangles.push_back(c);
  surfacearea += GetTriangleArea(triangles.size() - 3);
}

void TempMesh::AddSlicedTriangle(int i1, Vector3 v2, Vector3 v3, Vector2 uv2, Vector2 uv3) {
  int32_t a = Mapped(i1);
  Vector3 n = Vector3::Normalize(Vector3::Cross(v2 - vertices[a], v3 - v2));
  triangles.push_back(a);
  AddPoint(v2, n, uv2);
  AddPoint(v3, n, uv3);
  surfacearea += GetTriangleArea(triangles.size() - 3);
}

void TempMesh::AddTriangle(const std::array<Vector3, 3>& points) {
  Vector3 n = Vector3::Normalize(Vector3::Cross(points[1] - points[0], points[2] - points[1]));
  AddPoint(points[0], n, Vector2(0, 0));
  AddPoint(points[1], n, Vector2(0, 0));
  AddPoint(points[2], n, Vector2(0, 0));
  surfacearea += GetTriangleArea(triangles.size() - 3);
}

void TempMesh::ThrowKeyNotFound(int32_t key) {
  throw MeshError("The given key '" + std::to_string(key) + "' was not present in the vertex mapping.");
}

void TempMesh::ThrowIndexError(int index, size_t nv, size_t nn, size_t nu) {
  throw MeshError("Vertex index " + std::to_string(index) + " is outside the source mesh (" + std::to_string(nv) +
                  " vertices, " + std::to_string(nn) + " normals, " + std::to_string(nu) + " uvs).");
}

}  // namespace cm
