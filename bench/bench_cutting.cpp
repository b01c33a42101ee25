// Cutting benchmarks: the cube and icospheres through the cutter, the volume pass, and a plain
// single-pass split (no caps, areas or chaining) as the yardstick for the sphere cut. Every
// allocation of the program is counted, and a re-cut loop that allocates fails its benchmark.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/math/Mesh.h"
#include "slicing/MeshCutter.h"
#include "slicing/VolumeCalculation.h"
#include "tests/slicing/SampleMeshes.h"

using namespace cm;

namespace {
std::atomic<long> allocations{0};
}  // namespace

// The pair stays out of line: inlined into a caller, GCC sees malloc's pointer reach operator
// delete (or operator new's reach free) and warns of a mismatch, though the two do match.
[[gnu::noinline]] void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

// Counts the allocations of the timed loop that follows (after one cut outside it has sized
// everything); any is an error of the benchmark.
class NoAllocations {
 public:
  explicit NoAllocations(benchmark::State& state) : state(state), before(allocations.load()) {}
  ~NoAllocations() {
    const long made = allocations.load() - before;
    state.counters["allocations"] = static_cast<double>(made);
    if (made != 0) state.SkipWithError("the re-cut loop allocated");
  }

 private:
  benchmark::State& state;
  long before;
};

const Plane kCubePlane(Vector3(0.3f, 1, 0.2f).normalized(), Vector3(0.1f, 0.05f, 0));
// Near the centre but clear of the icosahedron's vertices that lie on the coordinate planes.
const Plane kSpherePlane(Vector3(0.3f, 1, 0.2f).normalized(), Vector3(0.01f, 0.02f, 0.03f));

void BM_CutCube(benchmark::State& state) {
  Mesh cube = test::MakeCube();
  MeshCutter cutter(256);
  cutter.SliceMesh(cube, kCubePlane);
  NoAllocations check(state);
  for (auto _ : state) {
    bool ok = cutter.SliceMesh(cube, kCubePlane);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(cutter.PositiveMesh().surfacearea);
  }
}
BENCHMARK(BM_CutCube);

void BM_CutSphere(benchmark::State& state) {
  Mesh sphere = test::MakeIcosphereWith(static_cast<int>(state.range(0)));
  if (static_cast<int64_t>(sphere.triangles.size() / 3) != state.range(0)) throw std::logic_error("sphere size");
  MeshCutter cutter(256);
  size_t capTriangles = 0;
  cutter.SliceMesh(sphere, kSpherePlane);
  {
    NoAllocations check(state);
    for (auto _ : state) {
      if (!cutter.SliceMesh(sphere, kSpherePlane)) state.SkipWithError("no cut");
      benchmark::DoNotOptimize(cutter.NegativeMesh().surfacearea);
      capTriangles = cutter.PositiveMesh().triangles.size() / 3;
    }
  }
  state.counters["positive_tris"] = static_cast<double>(capTriangles);
}
BENCHMARK(BM_CutSphere)->Arg(1280)->Arg(20480)->Arg(327680)->Unit(benchmark::kMicrosecond);

void BM_VolumeOfMesh(benchmark::State& state) {
  Mesh sphere = test::MakeIcosphereWith(static_cast<int>(state.range(0)));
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
    Vector3 pb = Vector3::LerpNoClamp(m.vertices[a], m.vertices[b], fb);
    Vector3 pc = Vector3::LerpNoClamp(m.vertices[a], m.vertices[c], fc);
    Vector2 ub = m.uv[a] + (m.uv[b] - m.uv[a]) * fb, uc = m.uv[a] + (m.uv[c] - m.uv[a]) * fc;
    Half& lone = dist[a] >= 0 ? pos : neg;
    Half& pair = dist[a] >= 0 ? neg : pos;
    Vector3 nrm = m.normals[a];
    lone.t.insert(lone.t.end(), {remap[a], lone.Add(pb, nrm, ub), lone.Add(pc, nrm, uc)});
    int32_t qb = pair.Add(pb, nrm, ub), qc = pair.Add(pc, nrm, uc);
    pair.t.insert(pair.t.end(), {remap[c], qc, remap[b], remap[b], qc, qb});
  }
}

void RunNaiveSplit(benchmark::State& state, const Mesh& m, const Plane& plane) {
  Half pos, neg;
  std::vector<int32_t> remap;
  std::vector<float> dist;
  for (auto _ : state) {
    NaiveSplit(m, plane, pos, neg, remap, dist);
    benchmark::DoNotOptimize(pos.t.data());
    benchmark::DoNotOptimize(neg.t.data());
  }
}

void BM_NaiveSplit(benchmark::State& state) {
  RunNaiveSplit(state, test::MakeIcosphereWith(static_cast<int>(state.range(0))), kSpherePlane);
}
BENCHMARK(BM_NaiveSplit)->Arg(327680)->Unit(benchmark::kMicrosecond);

// The same plain split of the cube, the yardstick for BM_CutCube: what a cut costs beyond
// classifying, copying and splitting (the crossings shared, the areas, the outline and the caps)
// is the difference, whatever the machine's speed at the time.
void BM_NaiveSplitCube(benchmark::State& state) { RunNaiveSplit(state, test::MakeCube(), kCubePlane); }
BENCHMARK(BM_NaiveSplitCube);

}  // namespace
