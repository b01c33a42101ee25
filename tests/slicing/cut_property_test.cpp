// Random convex solids cut by random planes: every successful cut gives two closed halves whose
// volumes add up to the source's, and the only failures are the cutter's own errors.
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <random>

#include "platform/Log.h"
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
  int cuts = 0, cut = 0, notCut = 0, huh = 0, slivers = 0;
  std::map<std::string, int> errors;
};

bool IsCutterError(const std::string& e) {
  return e == "Line-Plane intersect in wrong direction" || e == "Intersect outside of line" ||
         e == "Error: if added pairs is empty, we should have returned false earlier";
}

// The cap drops a corner where the shared float angle reads as 0 (below about 2.5e-4 rad), so a
// half may miss a sliver of up to about that angle times the two edges around the corner.
constexpr double kClosure = 1e-4;

void ExpectClosedHalf(const TempMesh& h, const char* which, int id, Tally& t) {
  EXPECT_TRUE(test::IsClosed(h, kClosure)) << which << " half of cut " << id;
  if (!test::IsClosed(h, 1e-5)) t.slivers++;
}

void CutAndCheck(MeshCutter& cutter, const Mesh& m, const Plane& plane, Tally& t) {
  int id = t.cuts++;
  LogCapture log;
  bool ok;
  try {
    ok = cutter.SliceMesh(m, plane);
  } catch (const MeshError& e) {
    EXPECT_TRUE(IsCutterError(e.what())) << "cut " << id << ": " << e.what();
    t.errors[e.what()]++;
    return;
  }
  t.huh += log.Count("Huh?");
  if (!ok) {
    t.notCut++;
    return;
  }
  t.cut++;
  const TempMesh &pos = cutter.PositiveMesh(), &neg = cutter.NegativeMesh();
  ExpectClosedHalf(pos, "positive", id, t);
  ExpectClosedHalf(neg, "negative", id, t);
  double whole = Measure(m).volume, vp = Measure(pos).volume, vn = Measure(neg).volume;
  EXPECT_NEAR(vp + vn, whole, 1e-4 * whole) << "cut " << id;
  EXPECT_GT(vp, -1e-9) << "positive half turned inside out, cut " << id;
  EXPECT_GT(vn, -1e-9) << "negative half turned inside out, cut " << id;
  for (const Vector3& v : pos.vertices) EXPECT_GT(plane.GetDistanceToPoint(v), -1e-5f);
  for (const Vector3& v : neg.vertices) EXPECT_LT(plane.GetDistanceToPoint(v), 1e-5f);
}

void Report(const char* family, const Tally& t) {
  std::cout << family << ": " << t.cuts << " cuts, " << t.cut << " cut, " << t.notCut << " not cut, " << t.huh
            << " \"Huh?\", " << t.slivers
            << " halves closed within 1e-4 but not 1e-5";
  for (const auto& [text, n] : t.errors) std::cout << ", " << n << " x \"" << text << "\"";
  std::cout << "\n";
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
    Mesh m = test::MakeCube();
    for (int c = cuts(rng), done = 0; done < c;) {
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
    for (int k = 0; k < 8; ++k) CutAndCheck(cutter, m, RandomPlane(m, rng), t);
  }
  Report("cut cubes", t);
  EXPECT_GT(t.cut, t.cuts / 2);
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
