#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "platform/core/Log.h"
#include "slicing/MeshUtils.h"

using namespace cm;

namespace {
using Segs = std::vector<Vector3>;

// A closed polygon as head-to-tail segments around the circle of radius r at height y.
Segs Loop(int n, float r, float y) {
  Segs s;
  for (int k = 0; k < n; ++k) {
    float a0 = 6.2831853f * k / n, a1 = 6.2831853f * (k + 1) / n;
    s.push_back({r * std::cos(a0), y, r * std::sin(a0)});
    s.push_back({r * std::cos(a1), y, r * std::sin(a1)});
  }
  return s;
}

void ShuffleSegments(Segs& s, std::mt19937& rng, size_t keepFirst = 1) {
  for (size_t k = s.size() / 2 - 1; k >= keepFirst; --k) {
    std::uniform_int_distribution<size_t> d(keepFirst, k);
    size_t j = d(rng);
    std::swap(s[2 * k], s[2 * j]);
    std::swap(s[2 * k + 1], s[2 * j + 1]);
    if (k == keepFirst) break;
  }
}

// The successor search written out plainly, as the reference the fast path must reproduce.
void Reference(Segs& p) {
  size_t count = p.size(), loopStart = 0, i = 0;
  while (i < count) {
    size_t cur = i;
    i = cur + 2;
    if (i < count) {
      for (size_t j = i; j < count; j += 2)
        if (p[j] == p[cur + 1]) {
          std::swap(p[i], p[j]);
          std::swap(p[i + 1], p[j + 1]);
          break;
        }
    }
    if (cur + 3 >= count) return;
    if (p[cur + 3] == p[loopStart]) {
      loopStart = cur + 4;
      i = loopStart;
    } else {
      i = cur + 2;
    }
  }
}

bool SameExactly(const Segs& a, const Segs& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!Vector3::Exactly(a[i], b[i])) return false;
  return true;
}
}  // namespace

TEST(MeshUtils, ChainsShuffledLoopsHeadToTailOneAfterAnother) {
  std::mt19937 rng(7);
  for (int n : {3, 4, 9, 30, 200}) {
    SCOPED_TRACE(n);
    Segs a = Loop(n, 1, 0), b = Loop(n + 2, 0.5f, 3);
    Segs s = a;
    s.insert(s.end(), b.begin(), b.end());
    ShuffleSegments(s, rng);
    // Wherever the first segment came from, it starts the first loop.
    Segs original = s;
    LogCapture log;
    MeshUtils::ReorderList(s);
    EXPECT_EQ(log.Count("Huh?"), 0);
    ASSERT_EQ(s.size(), original.size());
    EXPECT_TRUE(Vector3::Exactly(s[0], original[0]) && Vector3::Exactly(s[1], original[1]));
    // First loop is the one segment 0 belongs to, closed at its own end; then the other.
    size_t firstLoop = 2 * static_cast<size_t>(original[0].y == 0 ? n : n + 2);
    for (size_t i = 0; i + 2 < s.size(); i += 2) {
      if (i + 2 == firstLoop) {
        EXPECT_TRUE(s[i + 1] == s[0]) << "first loop not closed";
        continue;
      }
      EXPECT_TRUE(s[i + 1] == s[i + 2]) << "gap after segment " << i / 2;
    }
    EXPECT_TRUE(s.back() == s[firstLoop]);
    // Every segment is still there, unreversed.
    for (size_t i = 0; i < original.size(); i += 2) {
      bool found = false;
      for (size_t j = 0; j < s.size() && !found; j += 2)
        found = Vector3::Exactly(s[j], original[i]) && Vector3::Exactly(s[j + 1], original[i + 1]);
      EXPECT_TRUE(found);
    }
  }
}

TEST(MeshUtils, MatchesWithinTheEqualityToleranceOnly) {
  // Square A B C D; the joint at B is off by 5e-6 (a match), and the closing joint back at A is
  // off by `off`: it closes the loop only within the tolerance, else the walk runs off the end.
  const Vector3 A(0, 0, 0), B(1, 0, 0), C(1, 1, 0), D(0, 1, 0), nearB(1, 5e-6f, 0);
  for (float off : {5e-6f, 2e-5f}) {
    Segs s = {A, B, C, D, nearB, C, D, A + Vector3(0, 0, off)};
    LogCapture log;
    MeshUtils::ReorderList(s);
    Segs expected = {A, B, nearB, C, C, D, D, A + Vector3(0, 0, off)};
    EXPECT_TRUE(SameExactly(s, expected)) << off;
    EXPECT_EQ(log.Count("Huh?"), off > 1e-5f ? 1 : 0) << off;
  }
}

TEST(MeshUtils, SingleSegmentAndOpenChainLogHuh) {
  struct Case {
    const char* name;
    Segs in;
    Segs out;
  } cases[] = {
      {"single", {{0, 0, 0}, {1, 0, 0}}, {{0, 0, 0}, {1, 0, 0}}},
      {"open chain", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 0, 0}, {2, 0, 0}},
       {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 0, 0}}},
      // A segment is never reversed to fit.
      {"reversed piece", {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 1}, {1, 0, 1}, {1, 0, 0}},
       {{0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 1}, {1, 0, 1}, {1, 0, 0}}},
  };
  for (Case& c : cases) {
    LogCapture log;
    MeshUtils::ReorderList(c.in);
    EXPECT_TRUE(SameExactly(c.in, c.out)) << c.name;
    EXPECT_EQ(log.Count("Huh?"), 1) << c.name;
  }
  Segs empty;
  LogCapture log;
  MeshUtils::ReorderList(empty);
  EXPECT_EQ(log.Count("Huh?"), 0);
}

// Long lists take the hashed search; it must move exactly what the plain search moves, including
// for near-duplicate joints, open chains, repeated starts and several loops.
TEST(MeshUtils, LongListsReorderExactlyLikeThePlainSearch) {
  std::mt19937 rng(1234);
  std::uniform_real_distribution<float> jitter(-9e-6f, 9e-6f);
  std::uniform_int_distribution<int> coin(0, 9);
  for (int trial = 0; trial < 60; ++trial) {
    Segs s;
    int loops = 1 + trial % 4;
    for (int l = 0; l < loops; ++l) {
      Segs loop = Loop(20 + 37 * ((trial + l) % 5), 0.3f + l, 0.001f * l);
      for (Vector3& p : loop)
        if (coin(rng) < 3) p += Vector3(jitter(rng), jitter(rng), jitter(rng));
      if (trial % 3 == 1) loop.resize(loop.size() - 2 * (1 + l));  // open
      s.insert(s.end(), loop.begin(), loop.end());
    }
    if (trial % 5 == 2) {  // repeated starts: several candidates for one joint
      s.push_back(s[2]);
      s.push_back({9, 9, 9});
    }
    ShuffleSegments(s, rng, 0);
    Segs expected = s;
    Reference(expected);
    MeshUtils::ReorderList(s);
    ASSERT_TRUE(SameExactly(s, expected)) << "trial " << trial;
  }
}

// Long outlines whose joints are shared points (the cutter's) are chained through a table of
// exact points; that must give the order of the search, and leave to it what the table cannot do.
TEST(MeshUtils, LongExactOutlinesChainLikeTheSearchWhateverPathTheyTake) {
  std::mt19937 rng(77);
  struct Case {
    const char* what;
    int loops;
    bool gap, repeatedStart;
  };
  const Case cases[] = {{"one loop", 1, false, false},
                        {"two loops", 2, false, false},
                        {"one loop with a near joint", 1, true, false},
                        {"one loop with a start twice", 1, false, true}};
  for (const Case& c : cases)
    for (int trial = 0; trial < 10; ++trial) {
      Segs s;
      for (int l = 0; l < c.loops; ++l) {
        Segs loop = Loop(50 + 13 * trial, 0.4f + l, 0.01f * l);
        loop.back() = loop.front();  // closed exactly, as the cutter's outlines are
        s.insert(s.end(), loop.begin(), loop.end());
      }
      if (c.gap) s[7] += Vector3(4e-6f, 0, 0);  // within the match distance, not exact
      if (c.repeatedStart) {
        s.push_back(s[4]);
        s.push_back({9, 9, 9});
      }
      ShuffleSegments(s, rng);
      Segs expected = s;
      Reference(expected);
      MeshUtils::Scratch scratch;
      LogCapture log;
      MeshUtils::ReorderList(s, scratch, 1e-3f);
      EXPECT_TRUE(SameExactly(s, expected)) << c.what << ", trial " << trial;
      if (!c.repeatedStart) {
        EXPECT_EQ(log.Count("Huh?"), 0) << c.what << ", trial " << trial;
      }
    }
}

// What the chaining reports of an outline: the cutter caps one exact loop at once, spans the gaps
// of several loops, and logs an open one.
TEST(MeshUtils, ChainSaysWhetherItMadeOneExactClosedLoop) {
  auto closedLoop = [](int n, float r) {
    Segs s = Loop(n, r, 0);
    s.back() = s.front();
    return s;
  };
  struct Case {
    const char* what;
    Segs segs;
    bool closed, oneLoop, exact;
  };
  Segs twoLoops = closedLoop(6, 1);
  const Segs second = closedLoop(5, 3);
  twoLoops.insert(twoLoops.end(), second.begin(), second.end());
  Segs nearJoint = closedLoop(7, 1);
  nearJoint[3] += Vector3(3e-6f, 0, 0);
  Segs open = closedLoop(7, 1);
  open.resize(open.size() - 4);
  const Case cases[] = {{"one exact loop", closedLoop(7, 1), true, true, true},
                        {"two loops", twoLoops, true, false, true},
                        {"a near joint", nearJoint, true, true, false},
                        {"open", open, false, true, true}};
  std::mt19937 rng(5);
  for (const Case& c : cases) {
    Segs s = c.segs;
    ShuffleSegments(s, rng);
    MeshUtils::Scratch scratch;
    LogCapture log;
    const MeshUtils::Chained chained = MeshUtils::Chain(s, scratch, 1e-3f);
    EXPECT_EQ(chained.closed, c.closed) << c.what;
    if (c.closed) {
      EXPECT_EQ(chained.oneLoop, c.oneLoop) << c.what;
      EXPECT_EQ(chained.exactJoints, c.exact) << c.what;
    }
    EXPECT_EQ(log.Count("Huh?"), 0) << c.what;
  }
}
