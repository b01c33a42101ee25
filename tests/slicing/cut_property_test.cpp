// Convex solids cut by random planes and by the near-degenerate planes a carving player draws
// (through a vertex, along an edge, beside a face, grazing a corner): every cut that leaves volume
// on both sides succeeds, gives two closed halves, and each half's volume matches the solid
// clipped by the plane in double precision.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>

#include "ClipOracle.h"
#include "platform/core/Log.h"
#include "slicing/MeshCutter.h"
#include "slicing/MeshError.h"
#include "TestMeshes.h"

using namespace cm;
using test::Measure;

namespace {
using Rng = std::mt19937;

Vector3 RandomUnit(Rng& rng) {
  std::normal_distribution<float> g;
  for (;;) {
    Vector3 v(g(rng), g(rng), g(rng));
    if (v.magnitude() > 0.1f) return v.normalized();
  }
}

// Convex hull of random points by brute force over point triples; interior points stay in the
// vertex list unused, which the cutter must carry along without harm.
Mesh RandomHull(Rng& rng) {
  std::uniform_real_distribution<float> u(-1, 1);
  std::uniform_int_distribution<int> count(5, 22);
  for (;;) {
    std::vector<Vector3> p(count(rng));
    for (Vector3& q : p) q = Vector3(u(rng), u(rng) * 0.7f, u(rng) * 1.3f);
    Mesh m;
    m.vertices = p;
    test::Dvec c;
    for (const Vector3& q : p) c = {c.x + q.x / p.size(), c.y + q.y / p.size(), c.z + q.z / p.size()};
    for (size_t i = 0; i < p.size(); ++i)
      for (size_t j = i + 1; j < p.size(); ++j)
        for (size_t k = j + 1; k < p.size(); ++k) {
          test::Dvec a = test::D(p[i]);
          test::Dvec n = test::Cross(test::Sub(test::D(p[j]), a), test::Sub(test::D(p[k]), a));
          if (test::Len(n) < 1e-6) continue;
          int above = 0, below = 0;
          for (size_t l = 0; l < p.size(); ++l) {
            if (l == i || l == j || l == k) continue;
            double s = test::Dot(n, test::Sub(test::D(p[l]), a));
            above += s > 1e-9;
            below += s < -1e-9;
          }
          if (above && below) continue;
          if (above) m.triangles.insert(m.triangles.end(), {int32_t(i), int32_t(k), int32_t(j)});
          else m.triangles.insert(m.triangles.end(), {int32_t(i), int32_t(j), int32_t(k)});
        }
    if (m.triangles.size() < 12) continue;
    for (const Vector3& q : p) {
      m.normals.push_back(Vector3(q.x - float(c.x), q.y - float(c.y), q.z - float(c.z)).normalized());
      m.uv.push_back({u(rng) * 0.5f + 0.5f, u(rng) * 0.5f + 0.5f});
    }
    m.RecalculateBounds();
    return m;
  }
}

Plane RandomPlane(const Mesh& m, Rng& rng) {
  std::uniform_real_distribution<float> u(-1.1f, 1.1f);
  Vector3 c = m.bounds.center, e = m.bounds.extents;
  Vector3 p(c.x + e.x * u(rng), c.y + e.y * u(rng), c.z + e.z * u(rng));
  return Plane(RandomUnit(rng), p);
}

struct Tally {
  int cuts = 0, cut = 0, notCut = 0, huh = 0, slivers = 0, inFaceNoise = 0, open = 0;
  std::map<std::string, int> errors;
};

// The cap drops a corner where the shared float angle reads as 0 (below about 2.5e-4 rad), so a
// half may miss a sliver of up to about that angle times the two edges around the corner.
constexpr double kClosure = 1e-4;
// A half is held to the clipped volume within this, relative, or kVolumeAbs absolute, plus what
// moving the points within rounding of the plane onto it may add: up to kOntoPlane along the
// normal, over at most the half's area. A plane along an edge moves the edge's ends so, which on
// a thin half (a wedge a few thousandths deep) can exceed the absolute bound alone.
constexpr double kVolumeRel = 1e-5, kVolumeAbs = 1e-7, kOntoPlane = 1e-7;
// Below this true volume a side holds nothing worth a cut (a touching plane may cut nothing).
constexpr double kHoldsVolume = 1e-6;

// Whether the plane runs through the rounding of a face: a triangle lying within 1e-5 of it has
// vertices on both sides. Such a plane meets the edges round the face at a grazing angle, where
// rounding moves the crossings of a long edge and of the short ones beside it far apart; these
// cuts are counted apart in the report, and checked like every other.
bool InFaceNoise(const Mesh& m, const Plane& plane) {
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    bool near = true, above = false, below = false;
    for (int k = 0; k < 3; ++k) {
      const float d = plane.GetDistanceToPoint(m.vertices[m.triangles[i + k]]);
      near = near && std::fabs(d) < 1e-5f;
      above = above || d > 0;
      below = below || d < 0;
    }
    if (near && above && below) return true;
  }
  return false;
}

// Welding distance: the match distance of the outline chaining.
constexpr float kWeld = 1e-5f;

// A slit a few float steps wide along a unit edge: on a half of next to no area (the wedge a
// plane along an edge cuts off) rounding of its points alone opens that much.
constexpr double kSlit = 1e-6;

// Closed within `tol` of the half's area (or a slit), as it stands or after welding: welding
// forgives a hole narrower than the match distance, but it also merges the two faces of a half
// thinner than that (the wafer a plane grazing a corner cuts off) and so opens it, which the half
// as it stands is not.
bool ClosedWithin(const TempMesh& h, double tol) {
  return test::IsClosed(h.vertices, h.triangles, tol, kSlit) || test::IsClosedAfterWelding(h, tol, kWeld);
}

// Every half must close within 1e-5 of its area; a half that closes only within 1e-4 (a corner
// the float angle reads as straight, left out of a tiny cap) is counted, and one that needs more
// fails.
void ExpectClosedHalf(const TempMesh& h, const char* which, int id, Tally& t) {
  if (ClosedWithin(h, 1e-5)) return;
  t.slivers++;
  if (ClosedWithin(h, kClosure)) return;
  t.open++;
  ADD_FAILURE() << which << " half of cut " << id << " is open by more than " << kClosure << " of its area ("
                << test::IsClosed(h.vertices, h.triangles, kClosure, kSlit).message() << ")";
}

void CutAndCheck(MeshCutter& cutter, const Mesh& m, const Plane& plane, Tally& t, const char* kind = "random") {
  int id = t.cuts++;
  const test::SideVolumes truth = test::ClippedVolumes(m, plane);
  const bool bothHold = truth.positive > kHoldsVolume && truth.negative > kHoldsVolume;
  const bool noisy = InFaceNoise(m, plane);
  LogCapture log;
  bool ok;
  try {
    ok = cutter.SliceMesh(m, plane);
  } catch (const MeshError& e) {
    ADD_FAILURE() << kind << " cut " << id << " raised \"" << e.what() << "\"";
    t.errors[e.what()]++;
    return;
  }
  if (noisy) t.inFaceNoise++;
  EXPECT_EQ(log.Count("Huh?"), 0) << kind << " cut " << id;
  t.huh += log.Count("Huh?");
  if (!ok) {
    EXPECT_FALSE(bothHold) << kind << " cut " << id << " refused with true volumes " << truth.positive << " and "
                           << truth.negative;
    t.notCut++;
    return;
  }
  t.cut++;
  const TempMesh &pos = cutter.PositiveMesh(), &neg = cutter.NegativeMesh();
  ExpectClosedHalf(pos, "positive", id, t);
  ExpectClosedHalf(neg, "negative", id, t);
  const test::Measures mp = Measure(pos), mn = Measure(neg);
  EXPECT_NEAR(mp.volume, truth.positive, std::max(kVolumeRel * truth.positive, kVolumeAbs) + kOntoPlane * mp.area)
      << kind << " cut " << id;
  EXPECT_NEAR(mn.volume, truth.negative, std::max(kVolumeRel * truth.negative, kVolumeAbs) + kOntoPlane * mn.area)
      << kind << " cut " << id;
  EXPECT_EQ(test::ZeroAreaTriangles(pos), 0) << kind << " cut " << id;
  EXPECT_EQ(test::ZeroAreaTriangles(neg), 0) << kind << " cut " << id;
  for (const Vector3& v : pos.vertices) EXPECT_GT(plane.GetDistanceToPoint(v), -1e-5f);
  for (const Vector3& v : neg.vertices) EXPECT_LT(plane.GetDistanceToPoint(v), 1e-5f);
}

// The planes a carving player produces near the features of `m`: through a vertex, containing an
// edge, parallel to a face at 1e-6 (inside and out), grazing a corner at 1e-5 and 1e-3, and
// planes through vertices and along edges moved by 0 to 1e-3 to either side.
std::vector<std::pair<const char*, Plane>> NearDegeneratePlanes(const Mesh& m, Rng& rng, int samples) {
  std::vector<std::pair<const char*, Plane>> planes;
  std::uniform_int_distribution<size_t> tri(0, m.triangles.size() / 3 - 1);
  Vector3 centre;
  for (const Vector3& v : m.vertices) centre += v / static_cast<float>(m.vertices.size());
  auto shifted = [](Plane p, float by) {
    p.distance += by;
    return p;
  };
  const float sweep[] = {0, 1e-9f, 1e-8f, 1e-7f, 1e-6f, 1e-5f, 1e-4f, 1e-3f};
  for (int k = 0; k < samples; ++k) {
    const size_t f = 3 * tri(rng);
    const int corner = static_cast<int>(rng() % 3);
    const Vector3 a = m.vertices[m.triangles[f + corner]], b = m.vertices[m.triangles[f + (corner + 1) % 3]],
                  c = m.vertices[m.triangles[f + (corner + 2) % 3]];
    const Vector3 faceNormal = Vector3::Cross(b - a, c - a).normalized();
    const Plane throughVertex(RandomUnit(rng), a);
    // Normalised first: a plane from a normal and a point takes its distance from the normal as
    // given, and one of another length would pass beside the edge.
    const Plane alongEdge(Vector3::Cross(b - a, RandomUnit(rng)).normalized(), a);
    planes.push_back({"through a vertex", throughVertex});
    planes.push_back({"containing an edge", alongEdge});
    planes.push_back({"parallel to a face, inside", Plane(faceNormal, a - faceNormal * 1e-6f)});
    planes.push_back({"parallel to a face, outside", Plane(faceNormal, a + faceNormal * 1e-6f)});
    const Vector3 out = (a - centre).normalized();
    planes.push_back({"grazing a corner at 1e-5", Plane(out, a - out * 1e-5f)});
    planes.push_back({"grazing a corner at 1e-3", Plane(out, a - out * 1e-3f)});
    for (float by : sweep)
      for (float sign : {1.0f, -1.0f}) {
        planes.push_back({"vertex sweep", shifted(throughVertex, sign * by)});
        planes.push_back({"edge sweep", shifted(alongEdge, sign * by)});
      }
  }
  return planes;
}

// The end points of a random edge of `m`, in the winding order of a random triangle.
std::pair<Vector3, Vector3> RandomEdge(const Mesh& m, Rng& rng) {
  const size_t f = 3 * std::uniform_int_distribution<size_t>(0, m.triangles.size() / 3 - 1)(rng);
  const int corner = static_cast<int>(rng() % 3);
  return {m.vertices[m.triangles[f + corner]], m.vertices[m.triangles[f + (corner + 1) % 3]]};
}

void CutNearDegenerate(MeshCutter& cutter, const Mesh& m, Rng& rng, int samples, Tally& t) {
  for (const auto& [kind, plane] : NearDegeneratePlanes(m, rng, samples)) CutAndCheck(cutter, m, plane, t, kind);
}

// The cube cut `cuts` times by random planes, keeping the larger half each time as the game does.
Mesh CutCube(MeshCutter& shaper, Rng& rng, int cuts) {
  Mesh m = test::MakeCube();
  for (int done = 0; done < cuts;) {
    try {
      if (!shaper.SliceMesh(m, RandomPlane(m, rng))) continue;
    } catch (const MeshError&) {
      continue;
    }
    const TempMesh& pos = shaper.PositiveMesh();
    const TempMesh& neg = shaper.NegativeMesh();
    m = test::ToMesh(Measure(pos).volume > Measure(neg).volume ? pos : neg);
    ++done;
  }
  return m;
}

void Report(const char* family, const Tally& t) {
  std::cout << family << ": " << t.cuts << " cuts, " << t.cut << " cut, " << t.notCut << " not cut, " << t.huh
            << " \"Huh?\", " << t.slivers
            << " halves closed within 1e-4 but not 1e-5, " << t.open << " open, " << t.inFaceNoise
            << " through a face's rounding";
  for (const auto& [text, n] : t.errors) std::cout << ", " << n << " x \"" << text << "\"";
  std::cout << "\n";
  EXPECT_EQ(t.open, 0) << family;
}
}  // namespace

TEST(CutProperty, RandomHullsCutByRandomPlanes) {
  Rng rng(20261222);
  MeshCutter cutter(256);
  Tally t;
  for (int solid = 0; solid < 400; ++solid) {
    Mesh m = RandomHull(rng);
    ASSERT_GT(Measure(m).volume, 0) << "hull " << solid << " wound inward";
    for (int k = 0; k < 8; ++k) CutAndCheck(cutter, m, RandomPlane(m, rng), t);
  }
  Report("hulls", t);
  EXPECT_GT(t.cut, t.cuts / 2);
}

TEST(CutProperty, RepeatedlyCutCubesCutByRandomPlanes) {
  Rng rng(77);
  MeshCutter cutter(256), shaper(256);
  std::uniform_int_distribution<int> cuts(0, 8);
  Tally t;
  for (int solid = 0; solid < 300; ++solid) {
    Mesh m = CutCube(shaper, rng, cuts(rng));
    for (int k = 0; k < 8; ++k) CutAndCheck(cutter, m, RandomPlane(m, rng), t);
  }
  Report("cut cubes", t);
  EXPECT_GT(t.cut, t.cuts / 2);
}

TEST(CutProperty, NearDegeneratePlanesOnTheCube) {
  Rng rng(3);
  MeshCutter cutter(256);
  Tally t;
  CutNearDegenerate(cutter, test::MakeCube(), rng, 60, t);
  Report("cube, near-degenerate", t);
  EXPECT_GT(t.cut, t.cuts / 3);
}

TEST(CutProperty, NearDegeneratePlanesOnCubesCutOneToEightTimes) {
  Rng rng(41);
  MeshCutter cutter(256), shaper(256);
  Tally t;
  for (int solid = 0; solid < 80; ++solid) CutNearDegenerate(cutter, CutCube(shaper, rng, 1 + solid % 8), rng, 3, t);
  Report("cut cubes, near-degenerate", t);
  EXPECT_GT(t.cut, t.cuts / 3);
}

// The planes a player draws along the block's own features after a few cuts: each block is cut
// up to seven times, keeping the larger half, then by planes through one of its edges and through
// one of its vertices. Earlier cuts leave caps whose long edges meet the short split edges of the
// side faces (T-junctions), and a plane along such an edge sees its points within rounding of 0.
TEST(CutProperty, ChainedCutsThenPlanesThroughAnEdgeOrAVertex) {
  Rng rng(2027);
  MeshCutter cutter(256), shaper(256);
  Tally t;
  for (int solid = 0; solid < 400; ++solid) {
    const Mesh m = CutCube(shaper, rng, 1 + solid % 7);
    for (int k = 0; k < 4; ++k) {
      const auto [a, b] = RandomEdge(m, rng);
      CutAndCheck(cutter, m, Plane(Vector3::Cross(b - a, RandomUnit(rng)).normalized(), a), t, "through an edge");
      CutAndCheck(cutter, m, Plane(RandomUnit(rng), a), t, "through a vertex");
    }
  }
  Report("cut cubes, through an edge or a vertex", t);
  EXPECT_GT(t.cut, t.cuts / 3);
}

TEST(CutProperty, NearDegeneratePlanesOnIcospheres) {
  Rng rng(9);
  MeshCutter cutter(256);
  Tally t;
  for (int level : {0, 1, 3}) CutNearDegenerate(cutter, test::MakeIcosphere(level), rng, 20, t);
  Report("icospheres, near-degenerate", t);
  EXPECT_GT(t.cut, t.cuts / 3);
}

TEST(CutProperty, NearDegeneratePlanesOnRandomHulls) {
  Rng rng(20261224);
  MeshCutter cutter(256);
  Tally t;
  for (int solid = 0; solid < 120; ++solid) CutNearDegenerate(cutter, RandomHull(rng), rng, 2, t);
  Report("hulls, near-degenerate", t);
  EXPECT_GT(t.cut, t.cuts / 3);
}

TEST(CutProperty, SpheresCutByRandomPlanes) {
  Rng rng(5);
  MeshCutter cutter(256);
  Tally t;
  Mesh m = test::MakeIcosphere(3);
  for (int k = 0; k < 200; ++k) CutAndCheck(cutter, m, RandomPlane(m, rng), t);
  Report("spheres", t);
  EXPECT_GT(t.cut, t.cuts / 2);
}
