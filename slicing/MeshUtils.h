// MeshUtils: puts the crossing segments of a cut into perimeter order.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/math/math.h"

namespace cm {

class MeshUtils {
 public:
  /// `pairs` holds segments (pairs[2k], pairs[2k+1]). Chains them head to tail in place: after
  /// each segment comes the first later segment whose start approximately equals its end; a
  /// segment whose end meets the start of its loop closes the loop and the next one starts a new
  /// loop. Segments move as units and are never reversed. An outline that cannot be closed logs
  /// "Huh?" and leaves the rest as the search left it.
  ///
  /// Small lists use the plain linear search; long ones find the same successor (the first
  /// matching one, by position) through a spatial hash, so the result is identical.
  static void ReorderList(std::vector<Vector3>& pairs);

  /// Storage for the hashed search, kept by a caller that reorders again and again.
  struct Scratch {
    std::vector<int32_t> head, next, posOf, idAt;
    std::vector<int32_t> table, succ;  ///< the exact chaining's start table and successors
    std::vector<Vector3> ordered;      ///< the exact chaining's result before it is copied back
  };
  /// ReorderList reusing `scratch`, so a long list allocates nothing once the scratch has grown.
  /// With `bridge` > 0, for outlines whose joints are shared points (the cutter's): a start equal
  /// to the end bit for bit is preferred to a merely near one, for the successor and for closing
  /// a loop, so a small outline whose points all lie within the match distance still chains in
  /// order; and a joint that matches no start is bridged: to the nearest later start, or
  /// back to the start of its loop when that is nearer, if the gap is at most `bridge`. Such gaps
  /// arise where a mesh has T-junctions (a long edge beside two short collinear ones): the plane
  /// crosses the long edge and the short one at points that agree only up to rounding, which
  /// grows as the edge turns parallel to the plane.
  static void ReorderList(std::vector<Vector3>& pairs, Scratch& scratch, float bridge);
  /// What the chaining made of an outline.
  struct Chained {
    bool closed = true;       ///< false where ReorderList logs "Huh?"
    bool oneLoop = true;      ///< no loop closed before the last segment
    bool exactJoints = true;  ///< every segment starts exactly where its predecessor in the loop ends
  };
  /// ReorderList logging nothing, saying what it made instead.
  static Chained Chain(std::vector<Vector3>& pairs, Scratch& scratch, float bridge);

 private:
  static void SwitchPairs(std::vector<Vector3>& pairs, size_t pos1, size_t pos2) {
    if (pos1 == pos2) return;
    std::swap(pairs[pos1], pairs[pos2]);
    std::swap(pairs[pos1 + 1], pairs[pos2 + 1]);
  }
  struct Gap {
    float toLoopStart;
    float toStart = INFINITY;
    size_t start = 0;
    bool closes(float bridge) const { return toLoopStart <= bridge && toLoopStart <= toStart; }
    bool bridges(float bridge) const { return toStart <= bridge; }
  };
  /// Distances from the end of segment `cur` to its loop's start and to the nearest start in
  /// [from, count).
  static Gap NearestStart(const std::vector<Vector3>& pairs, size_t cur, size_t from, size_t count, size_t loopStart);
  /// First position in [from, count), stepping by 2, whose point is exactly `end`, else count.
  static size_t ExactStart(const std::vector<Vector3>& pairs, size_t from, size_t count, Vector3 end);
  /// Whether the segment ending at `end` closes the loop that starts at `loopStart`.
  static bool Closes(const std::vector<Vector3>& pairs, size_t end, size_t loopStart, size_t count, bool exactFirst);
  static Chained ReorderLinear(std::vector<Vector3>& pairs, float bridge);
  /// The common case of the cutter's outlines, in linear time: when every segment start is a
  /// distinct point and every end is exactly one start, and following them from the first segment
  /// runs through all segments in one loop, chains them so and returns true. That is the order
  /// the search gives when exact joints are preferred (it takes the exact start as successor, and
  /// only the last end meets the loop's start). Otherwise changes nothing and returns false.
  static bool ReorderExact(std::vector<Vector3>& pairs, Scratch& scratch);
  static bool ReorderHashed(std::vector<Vector3>& pairs, Scratch& scratch, float bridge, Chained& chained);
};

}  // namespace cm
