// Cutting benchmarks: the cube and icospheres through the cutter, the volume pass, and a plain
// single-pass split (no caps, areas or chaining) as the yardstick for the sphere cut.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/Mesh.h"
#include "slicing/MeshCutter.h"
#include "slicing/VolumeCalculation.h"

using namespace cm;

namespace {

Mesh Cube() {
  const Vector3 X(1, 0, 0), Y(0, 1, 0), Z(0, 0, 1);
  const Vector3 faces[6][3] = {{X, Y, Z}, {-X, Z, Y}, {Y, Z, X}, {-Y, X, Z}, {Z, X, Y}, {-Z, Y, X}};
  Mesh m;
  const float su[4] = {-1, 1, 1, -1}, sw[4] = {-1, -1, 1, 1};
  for (const auto& f : faces) {
    int base = m.vertexCount();
    for (int k = 0; k < 4; ++k) {
      m.vertices.push_back((f[0] + f[1] * su[k] + f[2] * sw[k]) * 0.5f);
      m.normals.push_back(f[0]);
      m.uv.push_back({(su[k] + 1) * 0.5f, (sw[k] + 1) * 0.5f});
    }
    for (int k : {0, 1, 2, 0, 2, 3}) m.triangles.push_back(base + k);
  }
  m.RecalculateBounds();
  return m;
}

// Unit icosphere with `triangles` = 20 * 4^level triangles and shared vertices.
Mesh Icosphere(int triangles) {
  int level = 0;
  while (20 * (1 << (2 * level)) < triangles) ++level;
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
    next.reserve(tri.size() * 4);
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

const Plane kCubePlane(Vector3(0.3f, 1, 0.2f).normalized(), Vector3(0.1f, 0.05f, 0));
// Near the centre but clear of the icosahedron's vertices that lie on the coordinate planes.
const Plane kSpherePlane(Vector3(0.3f, 1, 0.2f).normalized(), Vector3(0.01f, 0.02f, 0.03f));

void BM_CutCube(benchmark::State& state) {
  Mesh cube = Cube();
  MeshCutter cutter(256);
  for (auto _ : state) {
    bool ok = cutter.SliceMesh(cube, kCubePlane);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(cutter.PositiveMesh().surfacearea);
  }
}
BENCHMARK(BM_CutCube);

void BM_CutSphere(benchmark::State& state) {
  Mesh sphere = Icosphere(static_cast<int>(state.range(0)));
  if (static_cast<int64_t>(sphere.triangles.size() / 3) != state.range(0)) throw std::logic_error("sphere size");
  MeshCutter cutter(256);
  size_t capTriangles = 0;
  for (auto _ : state) {
    if (!cutter.SliceMesh(sphere, kSpherePlane)) state.SkipWithError("no cut");
    benchmark::DoNotOptimize(cutter.NegativeMesh().surfacearea);
    capTriangles = cutter.PositiveMesh().triangles.size() / 3;
  }
  state.counters["positive_tris"] = static_cast<double>(capTriangles);
}
BENCHMARK(BM_CutSphere)->Arg(1280)->Arg(20480)->Arg(327680)->Unit(benchmark::kMicrosecond);

void BM_VolumeOfMesh(benchmark::State& state) {
  Mesh sphere = Icosphere(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(VolumeCalculation::VolumeOfMesh(sphere));
}
BENCHMARK(BM_VolumeOfMesh)->Arg(327680)->Unit(benchmark::kMicrosecond);

// The yardstick: classify and remap the vertices into two arrays, copy whole triangles, split the
// spanning ones into three with new interpolated points. Output storage is reused like the cutter's.
struct Half {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<int32_t> t;
  void Clear() {
    v.clear();
    n.clear();
    uv.clear();
    t.clear();
  }
  int32_t Add(Vector3 p, Vector3 nn, Vector2 u) {
    v.push_back(p);
    n.push_back(nn);
    uv.push_back(u);
    return static_cast<int32_t>(v.size() - 1);
  }
};

void NaiveSplit(const Mesh& m, const Plane& plane, Half& pos, Half& neg, std::vector<int32_t>& remap,
                std::vector<float>& dist) {
  pos.Clear();
  neg.Clear();
  const size_t nv = m.vertices.size();
  remap.resize(nv);
  dist.resize(nv);
  for (size_t i = 0; i < nv; ++i) {
    dist[i] = plane.GetDistanceToPoint(m.vertices[i]);
    remap[i] = (dist[i] >= 0 ? pos : neg).Add(m.vertices[i], m.normals[i], m.uv[i]);
  }
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    const int32_t* t = &m.triangles[i];
    bool s0 = dist[t[0]] >= 0, s1 = dist[t[1]] >= 0, s2 = dist[t[2]] >= 0;
    if (s0 == s1 && s1 == s2) {
      Half& h = s0 ? pos : neg;
      h.t.insert(h.t.end(), {remap[t[0]], remap[t[1]], remap[t[2]]});
      continue;
    }
    int l = s0 != s1 ? (s0 == s2 ? 1 : 0) : 2;
    int a = t[l], b = t[(l + 1) % 3], c = t[(l + 2) % 3];
    float fb = dist[a] / (dist[a] - dist[b]), fc = dist[a] / (dist[a] - dist[c]);
    Vector3 pb = Vector3::LerpUnclamped(m.vertices[a], m.vertices[b], fb);
    Vector3 pc = Vector3::LerpUnclamped(m.vertices[a], m.vertices[c], fc);
    Vector2 ub = m.uv[a] + (m.uv[b] - m.uv[a]) * fb, uc = m.uv[a] + (m.uv[c] - m.uv[a]) * fc;
    Half& lone = dist[a] >= 0 ? pos : neg;
    Half& pair = dist[a] >= 0 ? neg : pos;
    Vector3 nrm = m.normals[a];
    lone.t.insert(lone.t.end(), {remap[a], lone.Add(pb, nrm, ub), lone.Add(pc, nrm, uc)});
    int32_t qb = pair.Add(pb, nrm, ub), qc = pair.Add(pc, nrm, uc);
    pair.t.insert(pair.t.end(), {remap[c], qc, remap[b], remap[b], qc, qb});
  }
}

void BM_NaiveSplit(benchmark::State& state) {
  Mesh sphere = Icosphere(static_cast<int>(state.range(0)));
  Half pos, neg;
  std::vector<int32_t> remap;
  std::vector<float> dist;
  for (auto _ : state) {
    NaiveSplit(sphere, kSpherePlane, pos, neg, remap, dist);
    benchmark::DoNotOptimize(pos.t.data());
    benchmark::DoNotOptimize(neg.t.data());
  }
}
BENCHMARK(BM_NaiveSplit)->Arg(327680)->Unit(benchmark::kMicrosecond);

}  // namespace
