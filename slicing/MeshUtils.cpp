/*
 * Chains loose segments into loops by swapping whole segments inside one array. Chain chooses the
 * way: short lists go straight to the quadratic ReorderLinear; long ones try ReorderExact when
 * bridging is on, then ReorderHashed, and come back to ReorderLinear if the grid cannot hold the
 * coordinates. Both walks keep the same state: segments before `i` are placed, `loopStart` is the
 * first point of the open loop, and Chained collects what the joints turned out to be. Scratch is
 * overwritten by each attempt that uses it and carries no results between calls, so two calls must
 * not share one at the same time.
 */
#include "slicing/MeshUtils.h"

#include <cmath>
#include <cstdint>
#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

namespace cm {

namespace {
// Below this many segments the quadratic search is faster than building a hash (a short outline
// mostly comes in order already, and the search then takes the next segment at once).
constexpr size_t kHashFromSegments = 48;
// Wider than the matching distance (1e-5) so that rounding never hides a candidate cell.
constexpr double kProbe = 2e-5;

// Hash of a point's exact value; -0 and +0 (equal points) hash alike.
uint32_t PointHash(Vector3 p) {
  uint32_t x, y, z;
  // Adding +0 turns -0 into +0 and changes no other number, so the bits copied below agree for the
  // two zeros.
  const float fx = p.x + 0.0f, fy = p.y + 0.0f, fz = p.z + 0.0f;
  std::memcpy(&x, &fx, 4);
  std::memcpy(&y, &fy, 4);
  std::memcpy(&z, &fz, 4);
  const uint64_t h = (x * 0x9E3779B97F4A7C15ull) ^ (y * 0xC2B2AE3D27D4EB4Full) ^ (z * 0x165667B19E3779F9ull);
  return static_cast<uint32_t>(h >> 32);
}

// Cells that collide share a bucket, which costs time but not correctness, because the search
// compares the points themselves. The casts to unsigned let negative cells wrap, and the last
// shift folds high bits into the low ones that the mask keeps.
uint64_t CellHash(int64_t x, int64_t y, int64_t z) {
  uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull;
  h ^= static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
  h ^= static_cast<uint64_t>(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
  return h ^ (h >> 29);
}
}  // namespace

void MeshUtils::ReorderList(std::vector<Vector3>& pairs) {
  Scratch scratch;
  ReorderList(pairs, scratch, 0);
}

void MeshUtils::ReorderList(std::vector<Vector3>& pairs, Scratch& scratch, float bridge) {
  if (!Chain(pairs, scratch, bridge).closed) Log::Info("Huh?");
}

MeshUtils::Chained MeshUtils::Chain(std::vector<Vector3>& pairs, Scratch& scratch, float bridge) {
  if (pairs.size() / 2 >= kHashFromSegments) {
    // Tried only with a bridge, since it follows exact joints, while a zero bridge asks for the
    // first near match, which may be another segment. Success returns a default Chained, with all
    // three flags true.
    if (bridge > 0 && ReorderExact(pairs, scratch)) return {};
    Chained chained;
    if (ReorderHashed(pairs, scratch, bridge, chained)) return chained;
  }
  // A refused attempt has left `pairs` untouched, so the linear walk starts from the caller's
  // order.
  return ReorderLinear(pairs, bridge);
}

MeshUtils::Chained MeshUtils::ReorderLinear(std::vector<Vector3>& pairs, float bridge) {
  const size_t count = pairs.size() & ~size_t{1};  // a stray odd point is no segment
  Chained chained;
  size_t loopStart = 0, i = 0;
  while (i < count) {
    size_t cur = i;
    i = cur + 2;
    // Most often the next segment already starts exactly here: it is the first match, and exact.
    if (i < count && !(Vector3::Exactly(pairs[i], pairs[cur + 1]) && pairs[i] == pairs[cur + 1])) {
      // `count` stands for "no match" in this search.
      size_t found = count;
      for (size_t j = i; j < count; j += 2) {
        if (pairs[j] == pairs[cur + 1]) {
          found = j;
          break;
        }
      }
      // The first match was only near, so an exact start is looked for behind it; those before it
      // did not even match nearly.
      if (bridge > 0 && found != count && !Vector3::Exactly(pairs[found], pairs[cur + 1])) {
        const size_t exact = ExactStart(pairs, found + 2, count, pairs[cur + 1]);
        if (exact != count) found = exact;
      }
      if (found == count && bridge > 0) {
        Gap gap = NearestStart(pairs, cur, i, count, loopStart);
        // With bridge 0.01, a loop start 0.004 away and a nearest later start 0.006 away, the loop
        // closes; were that later start 0.003 away, it would be pulled in instead. A tie closes.
        // Segments remain at this point, so `oneLoop` becomes false.
        if (gap.closes(bridge)) {
          chained.exactJoints = chained.exactJoints && Vector3::Exactly(pairs[cur + 1], pairs[loopStart]);
          loopStart = cur + 2;
          i = loopStart;
          chained.oneLoop = chained.oneLoop && loopStart >= count;
          continue;
        }
        if (gap.bridges(bridge)) found = gap.start;
      }
      // Without any match the segment already at `i` stays there and the walk goes on across the
      // gap, which the next line records as an inexact joint.
      if (found != count) SwitchPairs(pairs, i, found);
      chained.exactJoints = chained.exactJoints && Vector3::Exactly(pairs[i], pairs[cur + 1]);
    }
    // `cur` is the last segment and its loop is still open. Without a bridge that counts as not
    // closed; with one, the remaining gap decides.
    if (cur + 3 >= count) {
      chained.closed = bridge > 0 && Vector3::Distance(pairs[cur + 1], pairs[loopStart]) <= bridge;
      chained.exactJoints = chained.exactJoints && Vector3::Exactly(pairs[cur + 1], pairs[loopStart]);
      return chained;
    }
    // Tests the end of the segment just placed, one ahead of `cur`. With three segments in a loop,
    // `cur` = 2 places the one at 4, point 5 meets point 0, and `loopStart` becomes 6, the end of
    // the list, so `oneLoop` stays true.
    if (Closes(pairs, cur + 3, loopStart, count, bridge > 0)) {
      chained.exactJoints = chained.exactJoints && Vector3::Exactly(pairs[cur + 3], pairs[loopStart]);
      loopStart = cur + 4;
      i = loopStart;
      chained.oneLoop = chained.oneLoop && loopStart >= count;
    } else {
      i = cur + 2;
    }
  }
  return chained;
}

bool MeshUtils::ReorderExact(std::vector<Vector3>& pairs, Scratch& scratch) {
  const size_t segs = pairs.size() / 2;
  if (segs == 0 || pairs.size() % 2 != 0) return false;
  // At least twice as many slots as segments, so probing always reaches an empty slot and stops.
  size_t cap = 16;
  while (cap < 2 * segs) cap <<= 1;
  const uint32_t mask = static_cast<uint32_t>(cap - 1);
  std::vector<int32_t>& table = scratch.table;
  table.assign(cap, -1);
  const Vector3* p = pairs.data();
  for (size_t k = 0; k < segs; ++k) {
    const Vector3 start = p[2 * k];
    uint32_t h = PointHash(start) & mask;
    for (; table[h] >= 0; h = (h + 1) & mask)
      if (Vector3::Exactly(p[2 * static_cast<size_t>(table[h])], start)) return false;  // two segments start here
    table[h] = static_cast<int32_t>(k);
  }
  std::vector<int32_t>& succ = scratch.succ;
  succ.resize(segs);
  for (size_t k = 0; k < segs; ++k) {
    const Vector3 end = p[2 * k + 1];
    uint32_t h = PointHash(end) & mask;
    int32_t found = -1;
    for (; table[h] >= 0; h = (h + 1) & mask)
      if (Vector3::Exactly(p[2 * static_cast<size_t>(table[h])], end)) {
        found = table[h];
        break;
      }
    if (found < 0) return false;  // a gap (or a NaN): the search decides
    succ[k] = found;
  }
  // Starts are distinct, so the successors are a permutation: one loop exactly when the walk from
  // the first segment comes back to it only after all of them.
  std::vector<Vector3>& ordered = scratch.ordered;
  // Built apart from `pairs`, so giving up halfway leaves the input as it was.
  ordered.resize(2 * segs);
  size_t k = 0;
  for (size_t i = 0; i < segs; ++i) {
    if (i > 0 && k == 0) return false;
    ordered[2 * i] = p[2 * k];
    ordered[2 * i + 1] = p[2 * k + 1];
    k = static_cast<size_t>(succ[k]);
  }
  std::copy(ordered.begin(), ordered.end(), pairs.begin());
  return true;
}

size_t MeshUtils::ExactStart(const std::vector<Vector3>& pairs, size_t from, size_t count, Vector3 end) {
  for (size_t j = from; j < count; j += 2)
    if (Vector3::Exactly(pairs[j], end)) return j;
  return count;
}

// For a tiny outline P0 P1 P2 P3 with all points within the match distance, P2 already equals P0
// approximately after two segments. With `exactFirst` the loop stays open there, because a later
// segment starts exactly at P2, and closes when P3-P0 returns to P0 itself.
bool MeshUtils::Closes(const std::vector<Vector3>& pairs, size_t end, size_t loopStart, size_t count, bool exactFirst) {
  if (!(pairs[end] == pairs[loopStart])) return false;
  // Near but not at the loop's start, a later segment starting exactly here continues the loop.
  return !exactFirst || Vector3::Exactly(pairs[end], pairs[loopStart]) ||
         ExactStart(pairs, end + 1, count, pairs[end]) == count;
}

MeshUtils::Gap MeshUtils::NearestStart(const std::vector<Vector3>& pairs, size_t cur, size_t from, size_t count,
                                       size_t loopStart) {
  Gap g;
  g.toLoopStart = Vector3::Distance(pairs[cur + 1], pairs[loopStart]);
  // The strict comparison keeps the earliest of equally near starts. With no candidate `toStart`
  // stays infinite, so nothing is bridged.
  for (size_t j = from; j < count; j += 2) {
    float d = Vector3::Distance(pairs[cur + 1], pairs[j]);
    if (d < g.toStart) {
      g.toStart = d;
      g.start = j;
    }
  }
  return g;
}

// Same walk as ReorderLinear; only the successor search differs. Returns false (having changed
// nothing) when the coordinates are too large or not finite for the grid.
bool MeshUtils::ReorderHashed(std::vector<Vector3>& pairs, Scratch& scratch, float bridge, Chained& chained) {
  chained = Chained();
  const size_t count = pairs.size() & ~size_t{1};
  const size_t segs = count / 2;

  double total = 0, maxCoord = 0;
  for (size_t s = 0; s < segs; ++s) {
    total += Vector3::Distance(pairs[2 * s], pairs[2 * s + 1]);
    const Vector3& p = pairs[2 * s];
    maxCoord = std::fmax(maxCoord, std::fmax(std::fabs(p.x), std::fmax(std::fabs(p.y), std::fabs(p.z))));
  }
  // The mean segment length keeps cells thinly filled on ordinary outlines. The floor of 1e-4
  // exceeds the probe box's width of 4e-5, so a lookup touches at most two cells per axis, eight
  // in all.
  double cell = std::fmax(total / static_cast<double>(segs), 1e-4);
  // fmax drops a NaN coordinate, but `total` still carries it through the distances. The limit
  // keeps cell numbers well inside int64_t; ends are covered too, as none lies farther from its
  // start than `total`.
  if (!std::isfinite(total) || !std::isfinite(maxCoord) || maxCoord / cell > 1e15) return false;
  const double inv = 1.0 / cell;

  size_t buckets = 1;
  while (buckets < 2 * segs) buckets <<= 1;
  const uint64_t mask = buckets - 1;
  std::vector<int32_t>&head = scratch.head, &next = scratch.next, &posOf = scratch.posOf, &idAt = scratch.idAt;
  // Buckets are linked lists of segment ids, an id being the segment's original position. Ids
  // never change bucket; only `posOf` and its inverse `idAt` follow the swaps.
  head.assign(buckets, -1);
  next.assign(segs, -1);
  posOf.resize(segs);
  idAt.resize(segs);
  for (size_t s = 0; s < segs; ++s) {
    const Vector3& p = pairs[2 * s];
    uint64_t b = CellHash(static_cast<int64_t>(std::floor(p.x * inv)), static_cast<int64_t>(std::floor(p.y * inv)),
                          static_cast<int64_t>(std::floor(p.z * inv))) & mask;
    next[s] = head[b];
    head[b] = static_cast<int32_t>(s);
    posOf[s] = idAt[s] = static_cast<int32_t>(s);
  }

  // First segment at position >= fromSeg whose start matches `end`, or -1.
  auto findSuccessor = [&](const Vector3& end, int32_t fromSeg) {
    int64_t lo[3], hi[3];
    for (int k = 0; k < 3; ++k) {
      lo[k] = static_cast<int64_t>(std::floor((end[k] - kProbe) * inv));
      hi[k] = static_cast<int64_t>(std::floor((end[k] + kProbe) * inv));
    }
    // A bucket's list is not in position order, so it is read to the end for the smallest
    // position. Positions below `fromSeg` are already placed. Two probed cells may share a bucket;
    // reading it twice changes nothing.
    int32_t best = -1, bestExact = -1;
    for (int64_t x = lo[0]; x <= hi[0]; ++x)
      for (int64_t y = lo[1]; y <= hi[1]; ++y)
        for (int64_t z = lo[2]; z <= hi[2]; ++z)
          for (int32_t id = head[CellHash(x, y, z) & mask]; id >= 0; id = next[id]) {
            int32_t p = posOf[id];
            const Vector3& start = pairs[2 * static_cast<size_t>(p)];
            if (p >= fromSeg && (best < 0 || p < best) && start == end) best = p;
            if (p >= fromSeg && (bestExact < 0 || p < bestExact) && Vector3::Exactly(start, end)) bestExact = p;
          }
    return bridge > 0 && bestExact >= 0 ? bestExact : best;
  };

  // Takes segment positions, whereas SwitchPairs takes point indices: moving 7 to 3 swaps points 6
  // and 7 with 14 and 15. Both tables must be updated with the swap, or later lookups would read
  // the wrong segment's start.
  auto moveTo = [&](int32_t from, int32_t j) {
    if (j == from) return;
    SwitchPairs(pairs, 2 * static_cast<size_t>(from), 2 * static_cast<size_t>(j));
    int32_t a = idAt[from], b = idAt[j];
    idAt[from] = b;
    idAt[j] = a;
    posOf[b] = from;
    posOf[a] = j;
  };

  // Mirrors ReorderLinear step by step; a change to the rules of one walk must be made in the
  // other, or the order would depend on the list's length.
  size_t loopStart = 0, i = 0;
  while (i < count) {
    size_t cur = i;
    i = cur + 2;
    if (i < count) {
      int32_t from = static_cast<int32_t>(i / 2);
      int32_t j = findSuccessor(pairs[cur + 1], from);
      if (j < 0 && bridge > 0) {
        Gap gap = NearestStart(pairs, cur, i, count, loopStart);
        if (gap.closes(bridge)) {
          chained.exactJoints = chained.exactJoints && Vector3::Exactly(pairs[cur + 1], pairs[loopStart]);
          loopStart = cur + 2;
          i = loopStart;
          chained.oneLoop = chained.oneLoop && loopStart >= count;
          continue;
        }
        // `gap.start` is a point index, halved here to a segment position.
        if (gap.bridges(bridge)) j = static_cast<int32_t>(gap.start / 2);
      }
      if (j >= 0) moveTo(from, j);
      chained.exactJoints = chained.exactJoints && Vector3::Exactly(pairs[i], pairs[cur + 1]);
    }
    if (cur + 3 >= count) {
      chained.closed = bridge > 0 && Vector3::Distance(pairs[cur + 1], pairs[loopStart]) <= bridge;
      chained.exactJoints = chained.exactJoints && Vector3::Exactly(pairs[cur + 1], pairs[loopStart]);
      // True means the walk was done, not that the outline closed; that is in `chained`.
      return true;
    }
    if (Closes(pairs, cur + 3, loopStart, count, bridge > 0)) {
      chained.exactJoints = chained.exactJoints && Vector3::Exactly(pairs[cur + 3], pairs[loopStart]);
      loopStart = cur + 4;
      i = loopStart;
      chained.oneLoop = chained.oneLoop && loopStart >= count;
    } else {
      i = cur + 2;
    }
  }
  return true;
}

}  // namespace cm
