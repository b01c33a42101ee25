// MeshUtils: puts the crossing segments of a cut into perimeter order.
#pragma once

#include <vector>

#include "platform/math.h"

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

 private:
  static void SwitchPairs(std::vector<Vector3>& pairs, size_t pos1, size_t pos2) {
    if (pos1 == pos2) return;
    std::swap(pairs[pos1], pairs[pos2]);
    std::swap(pairs[pos1 + 1], pairs[pos2 + 1]);
  }
  static void ReorderLinear(std::vector<Vector3>& pairs);
  static bool ReorderHashed(std::vector<Vector3>& pairs);
};

}  // namespace cm
