// Boxes: the box meshes every test builds its solids from. Header only and free of GoogleTest,
// so benchmarks can use it too.
//
// Both layouts are closed and wound so that cross(B - A, C - A) points out of the box (clockwise
// seen from outside in the engine's left-handed frame), so their volume is exact.
#pragma once

#include <array>
#include <memory>

#include "platform/math/math.h"
#include "platform/math/Mesh.h"

namespace cm::test {

/// Appends the box centred at `c` with edge lengths `size`: four vertices per face (24) with the
/// face's normal and texture coordinates round the unit square, two triangles per face.
inline void AppendFacetedBox(Mesh& m, Vector3 c, Vector3 size) {
  const Vector3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  // Face normal n and axes u, w with cross(u, w) = n.
  const std::array<std::array<Vector3, 3>, 6> faces = {
      {{X, Y, Z}, {-X, Z, Y}, {Y, Z, X}, {-Y, X, Z}, {Z, X, Y}, {-Z, Y, X}}};
  const Vector3 h = size * 0.5f;
  for (const auto& f : faces) {
    const Vector3 n = f[0], u = f[1], w = f[2];
    const int base = m.vertexCount();
    const float su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
      m.vertices.push_back(c + Vector3::Scale(n + u * su[k] + w * sw[k], h));
      m.normals.push_back(n);
      m.uv.push_back({(su[k] + 1) * 0.5f, (sw[k] + 1) * 0.5f});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + k);
  }
  m.RecalculateBounds();
}

/// Appends the same box with its 8 corners shared by the faces (positions only): corner i lies
/// on +x when bit 0 of i is set, on +y for bit 1, on +z for bit 2; 12 triangles.
inline void AppendCornerBox(Mesh& m, Vector3 c, Vector3 size) {
  const Vector3 h = size * 0.5f;
  const int base = m.vertexCount();
  for (int i = 0; i < 8; ++i)
    m.vertices.push_back(c + Vector3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
  static const int tris[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                  {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& t : tris)
    for (int k : t) m.triangles.push_back(base + k);
  m.RecalculateBounds();
}

inline Mesh FacetedBox(Vector3 c = {0, 0, 0}, Vector3 size = {1, 1, 1}) {
  Mesh m;
  AppendFacetedBox(m, c, size);
  return m;
}

inline Mesh CornerBox(Vector3 c = {0, 0, 0}, Vector3 size = {1, 1, 1}) {
  Mesh m;
  AppendCornerBox(m, c, size);
  return m;
}

/// A mesh to hand to a filter or a collider.
inline std::shared_ptr<Mesh> Shared(Mesh m) { return std::make_shared<Mesh>(std::move(m)); }

}  // namespace cm::test
