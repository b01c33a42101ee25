// Sample meshes for the slicing tests and the cutting benchmark: the unit cube and icospheres.
// Free of GoogleTest so benchmarks can use it too.
#pragma once

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "platform/math/Mesh.h"
#include "tests/support/Boxes.h"

namespace cm::test {

/// Cube centred at `c`: the shared faceted box (24 vertices, 12 outward-wound triangles).
inline Mesh MakeCube(Vector3 c = {0, 0, 0}, float size = 1.0f) { return FacetedBox(c, {size, size, size}); }

/// Icosphere of radius 1 with 20 * 4^level triangles, shared vertices, outward winding.
inline Mesh MakeIcosphere(int level) {
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<Vector3> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  std::vector<int32_t> tri = {0, 11, 5, 0, 5, 1, 0, 1, 7, 0, 7, 10, 0, 10, 11, 1, 5, 9, 5, 11, 4, 11, 10, 2,
                              10, 7, 6, 7, 1, 8, 3, 9, 4, 3, 4, 2, 3, 2, 6, 3, 6, 8, 3, 8, 9, 4, 9, 5,
                              2, 4, 11, 6, 2, 10, 8, 6, 7, 9, 8, 1};
  for (Vector3& p : v) p = p.normalized();
  for (int l = 0; l < level; ++l) {
    std::map<std::pair<int, int>, int> mid;
    auto midpoint = [&](int a, int b) {
      auto key = std::minmax(a, b);
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      v.push_back(((v[a] + v[b]) * 0.5f).normalized());
      return mid[key] = static_cast<int>(v.size()) - 1;
    };
    std::vector<int32_t> next;
    for (size_t i = 0; i < tri.size(); i += 3) {
      int a = tri[i], b = tri[i + 1], c = tri[i + 2];
      int ab = midpoint(a, b), bc = midpoint(b, c), ca = midpoint(c, a);
      for (int k : {a, ab, ca, b, bc, ab, c, ca, bc, ab, bc, ca}) next.push_back(k);
    }
    tri = std::move(next);
  }
  Mesh m;
  m.vertices = v;
  m.normals = v;
  for (const Vector3& p : v) m.uv.push_back({std::atan2(p.z, p.x) / 6.2831853f + 0.5f, p.y * 0.5f + 0.5f});
  m.triangles = tri;
  m.RecalculateBounds();
  return m;
}

/// Icosphere with at least `triangles` triangles (20 * 4^level).
inline Mesh MakeIcosphereWith(int triangles) {
  int level = 0;
  while (20 * (1 << (2 * level)) < triangles) ++level;
  return MakeIcosphere(level);
}

}  // namespace cm::test
