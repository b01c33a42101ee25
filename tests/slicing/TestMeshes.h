// Meshes and closed-surface measures shared by the slicing tests.
#pragma once

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/math/Mesh.h"
#include "SampleMeshes.h"
#include "slicing/TempMesh.h"

namespace cm::test {

inline Mesh ToMesh(const TempMesh& t) {
  Mesh m;
  m.vertices = t.vertices;
  m.normals = t.normals;
  m.uv = t.uvs;
  m.triangles = t.triangles;
  m.RecalculateBounds();
  return m;
}

struct Dvec {
  double x = 0, y = 0, z = 0;
};
inline Dvec D(Vector3 v) { return {v.x, v.y, v.z}; }
inline Dvec Sub(Dvec a, Dvec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Dvec Cross(Dvec a, Dvec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double Dot(Dvec a, Dvec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline double Len(Dvec a) { return std::sqrt(Dot(a, a)); }

/// Closed-surface measures in double: the summed area vector (zero for a closed surface, even with
/// T-junctions), the total area and the signed volume about a chosen origin.
struct Measures {
  Dvec areaVector;
  double area = 0;
  double volume = 0;
};
inline Measures Measure(const std::vector<Vector3>& v, const std::vector<int32_t>& t, Vector3 origin = {0, 0, 0}) {
  Measures m;
  Dvec o = D(origin);
  for (size_t i = 0; i + 2 < t.size(); i += 3) {
    Dvec a = Sub(D(v[t[i]]), o), b = Sub(D(v[t[i + 1]]), o), c = Sub(D(v[t[i + 2]]), o);
    Dvec n = Cross(Sub(b, a), Sub(c, a));
    m.areaVector.x += n.x / 2;
    m.areaVector.y += n.y / 2;
    m.areaVector.z += n.z / 2;
    m.area += Len(n) / 2;
    m.volume += Dot(a, Cross(b, c)) / 6;
  }
  return m;
}
inline Measures Measure(const Mesh& m, Vector3 origin = {0, 0, 0}) { return Measure(m.vertices, m.triangles, origin); }
inline Measures Measure(const TempMesh& m, Vector3 origin = {0, 0, 0}) { return Measure(m.vertices, m.triangles, origin); }

/// Triangles whose corners, as stored, span no area at all (two at one point, or all on a line).
inline int ZeroAreaTriangles(const TempMesh& m) {
  int zero = 0;
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    const Dvec a = D(m.vertices[m.triangles[i]]);
    const Dvec n = Cross(Sub(D(m.vertices[m.triangles[i + 1]]), a), Sub(D(m.vertices[m.triangles[i + 2]]), a));
    zero += n.x == 0 && n.y == 0 && n.z == 0;
  }
  return zero;
}

/// Closed as a closed surface sees it (T-junctions allowed): |summed area vector| <= relTol * area,
/// and the signed volumes about two distant origins differ by no more than that allows
/// (V(o1) - V(o2) = (o2 - o1) . areaVector / 3).
inline testing::AssertionResult IsClosed(const std::vector<Vector3>& v, const std::vector<int32_t>& t, double relTol,
                                         double absTol = 0) {
  const Vector3 o1(20, -30, 10), o2(-25, 15, -20);
  Measures a = Measure(v, t, o1), b = Measure(v, t, o2);
  double tol = relTol * a.area + absTol, gap = Len(a.areaVector);
  double volTol = Len(Sub(D(o1), D(o2))) * tol / 3 * 1.01 + 1e-12;
  if (gap > tol) return testing::AssertionFailure() << "area vector " << gap << " > " << tol;
  if (std::fabs(a.volume - b.volume) > volTol)
    return testing::AssertionFailure() << "volume " << a.volume << " vs " << b.volume << " about another origin";
  return testing::AssertionSuccess();
}
inline testing::AssertionResult IsClosed(const TempMesh& m, double relTol = 1e-5) {
  return IsClosed(m.vertices, m.triangles, relTol);
}

/// IsClosed after welding: vertices within `weld` of an earlier kept vertex merge into it and
/// triangles that collapse are dropped, so holes and pieces narrower than `weld` (a corner cut
/// within rounding, a gap beside a vertex within rounding of the plane) no longer count; a hole
/// up to twice that across, (2 weld)^2 in area, is allowed besides.
inline testing::AssertionResult IsClosedAfterWelding(const TempMesh& m, double relTol, float weld) {
  std::map<std::array<int64_t, 3>, std::vector<int32_t>> cells;
  std::vector<int32_t> rep(m.vertices.size());
  auto cell = [&](Vector3 p, int k) { return static_cast<int64_t>(std::floor(p[k] / weld)); };
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    const Vector3 p = m.vertices[i];
    int32_t found = -1;
    for (int64_t dx = -1; dx <= 1 && found < 0; ++dx)
      for (int64_t dy = -1; dy <= 1 && found < 0; ++dy)
        for (int64_t dz = -1; dz <= 1 && found < 0; ++dz) {
          auto it = cells.find({cell(p, 0) + dx, cell(p, 1) + dy, cell(p, 2) + dz});
          if (it == cells.end()) continue;
          for (int32_t r : it->second)
            if (Vector3::Distance(m.vertices[r], p) <= weld) {
              found = r;
              break;
            }
        }
    if (found < 0) {
      found = static_cast<int32_t>(i);
      cells[{cell(p, 0), cell(p, 1), cell(p, 2)}].push_back(found);
    }
    rep[i] = found;
  }
  std::vector<int32_t> t;
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    const int32_t a = rep[m.triangles[i]], b = rep[m.triangles[i + 1]], c = rep[m.triangles[i + 2]];
    if (a != b && b != c && c != a) t.insert(t.end(), {a, b, c});
  }
  return IsClosed(m.vertices, t, relTol, 4.0 * weld * weld);
}

}  // namespace cm::test
