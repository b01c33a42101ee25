// The grid must give the very order a scan of every point gives, ties and all, since that order
// is the path the block follows.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "motion/NearestPointIndex.h"

using namespace cm;

namespace {

// The chain a scan builds: from `start`, the nearest remaining point each time, first of equals.
std::vector<int> ScanChain(const std::vector<Vector3>& p, std::vector<bool> live, Vector3 start) {
  std::vector<int> order;
  Vector3 from = start;
  for (;;) {
    int best = -1;
    float bestDistance = 0;
    for (size_t i = 0; i < p.size(); ++i) {
      if (!live[i]) continue;
      float d = Vector3::Distance(p[i], from);
      if (best < 0 || d < bestDistance) {
        best = static_cast<int>(i);
        bestDistance = d;
      }
    }
    if (best < 0) return order;
    live[static_cast<size_t>(best)] = false;
    order.push_back(best);
    from = p[static_cast<size_t>(best)];
  }
}

std::vector<int> GridChain(const std::vector<Vector3>& p, const std::vector<bool>& live, Vector3 start) {
  NearestPointIndex index(p, live);
  std::vector<int> order;
  Vector3 from = start;
  for (int i; (i = index.TakeClosest(from)) >= 0;) {
    order.push_back(i);
    from = p[static_cast<size_t>(i)];
  }
  return order;
}

struct Layout {
  const char* name;
  std::vector<Vector3> (*make)(std::mt19937& rng, int n);
};

// Points on a coarse lattice: many exact ties, the case where the first of equals decides.
std::vector<Vector3> Lattice(std::mt19937& rng, int n) {
  std::uniform_int_distribution<int> c(-6, 6);
  std::vector<Vector3> p;
  for (int i = 0; i < n; ++i) p.push_back({c(rng) * 2.5f, 0, c(rng) * 2.5f});
  return p;
}
std::vector<Vector3> Scatter(std::mt19937& rng, int n) {
  std::uniform_real_distribution<float> c(-200, 200), y(-3, 3);
  std::vector<Vector3> p;
  for (int i = 0; i < n; ++i) p.push_back({c(rng), y(rng), c(rng)});
  return p;
}
// A long straight row with a few far outliers: cells long along the row, empty rings to cross.
std::vector<Vector3> RowAndOutliers(std::mt19937& rng, int n) {
  std::uniform_real_distribution<float> jitter(-0.01f, 0.01f);
  std::vector<Vector3> p;
  for (int i = 0; i < n; ++i) p.push_back({jitter(rng), 0, -3.75f - 7.5f * i});
  p.push_back({5000, 0, 0});
  p.push_back({-5000, 7, -90000});
  return p;
}
// Two tight clusters far apart, with duplicates.
std::vector<Vector3> Clusters(std::mt19937& rng, int n) {
  std::uniform_real_distribution<float> c(0, 1);
  std::vector<Vector3> p;
  for (int i = 0; i < n; ++i) {
    Vector3 v{c(rng), 0, c(rng)};
    if (i % 2) v = v + Vector3(1e4f, 0, -1e4f);
    p.push_back(v);
    if (i % 7 == 0) p.push_back(v);
  }
  return p;
}

}  // namespace

TEST(NearestPointIndex, ChainMatchesAFullScanOnRandomLayouts) {
  const Layout layouts[] = {{"lattice", Lattice}, {"scatter", Scatter}, {"row", RowAndOutliers}, {"clusters", Clusters}};
  std::mt19937 rng(7);
  for (const Layout& l : layouts) {
    for (int n : {1, 2, 17, 300, 2000}) {
      for (int trial = 0; trial < 3; ++trial) {
        SCOPED_TRACE(std::string(l.name) + " n=" + std::to_string(n) + " trial " + std::to_string(trial));
        std::vector<Vector3> p = l.make(rng, n);
        std::vector<bool> live(p.size(), true);
        // Some entries gone (destroyed points), never returned.
        for (size_t i = 0; i < p.size(); i += 11) live[i] = trial != 1;
        // Starts inside the points and far outside them.
        for (Vector3 start : {Vector3(0, 0, -13), Vector3(-1e5f, 0, 3e5f)})
          ASSERT_EQ(GridChain(p, live, start), ScanChain(p, live, start));
      }
    }
  }
}

TEST(NearestPointIndex, NonFinitePositionsStillGiveTheScansChain) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<Vector3> p = {{0, 0, 1}, {nan, 0, 0}, {0, 0, 2}, {inf, 0, 0}, {0, 0, 3e38f}, {-3e38f, 0, 0}};
  std::vector<bool> live(p.size(), true);
  EXPECT_EQ(GridChain(p, live, {0, 0, 0}), ScanChain(p, live, {0, 0, 0}));
  std::vector<Vector3> q = {{0, 0, 1}, {0, 0, 3e38f}, {-3e38f, 0, 0}, {0, 0, 2}};
  std::vector<bool> all(q.size(), true);
  EXPECT_EQ(GridChain(q, all, {nan, 0, 0}), ScanChain(q, all, {nan, 0, 0}));
  EXPECT_EQ(GridChain(q, all, {0, 0, -1}), ScanChain(q, all, {0, 0, -1}));
}

TEST(NearestPointIndex, EmptyAndAllGoneGiveNothing) {
  NearestPointIndex none({}, {});
  EXPECT_EQ(none.TakeClosest({0, 0, 0}), -1);
  NearestPointIndex gone({{1, 0, 0}, {2, 0, 0}}, {false, false});
  EXPECT_EQ(gone.remaining(), 0);
  EXPECT_EQ(gone.TakeClosest({0, 0, 0}), -1);
}
