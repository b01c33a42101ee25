// The true volumes of the two sides of a cut, computed without the cutter: every triangle of a
// closed mesh is clipped by the half-space in double precision and the pieces are summed as
// tetrahedra from a point on the plane, where the cap adds nothing.
#pragma once

#include <vector>

#include "platform/math/Mesh.h"
#include "TestMeshes.h"

namespace cm::test {

struct SideVolumes {
  double positive = 0, negative = 0;
};

inline SideVolumes ClippedVolumes(const Mesh& m, const Plane& plane) {
  const Dvec n = D(plane.normal);
  const double d = plane.distance, nn = Dot(n, n);
  const Dvec o = {-d * n.x / nn, -d * n.y / nn, -d * n.z / nn};
  auto dist = [&](Dvec p) { return Dot(n, p) + d; };
  SideVolumes v;
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    const Dvec tri[3] = {D(m.vertices[m.triangles[i]]), D(m.vertices[m.triangles[i + 1]]),
                         D(m.vertices[m.triangles[i + 2]])};
    for (double sign : {1.0, -1.0}) {
      std::vector<Dvec> poly;
      for (int k = 0; k < 3; ++k) {
        const Dvec a = tri[k], b = tri[(k + 1) % 3];
        const double da = sign * dist(a), db = sign * dist(b);
        if (da >= 0) poly.push_back(a);
        if ((da >= 0) != (db >= 0)) {
          const double t = da / (da - db);
          poly.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t});
        }
      }
      double vol = 0;
      for (size_t k = 1; k + 1 < poly.size(); ++k)
        vol += Dot(Sub(poly[0], o), Cross(Sub(poly[k], o), Sub(poly[k + 1], o))) / 6;
      (sign > 0 ? v.positive : v.negative) += vol;
    }
  }
  return v;
}

}  // namespace cm::test
