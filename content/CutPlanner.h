// CutPlanner: the order of straight cuts that carves a block's silhouette to fit a convex hole.
//
// Works in the gate's cross-section (x right, y up as the camera behind the block sees it).
// Every cut runs along one hole edge moved `margin` inward. The slice dispatch keeps the piece
// with the larger volume, and a cut that contains the depth axis keeps volumes in proportion to
// areas, so each cut is only usable while the hole's side of it is the larger one; the planner
// takes, at each step, the usable edge that removes the least.
#pragma once

#include <optional>
#include <vector>

#include "platform/math/math.h"

namespace cm {

class CutPlanner {
 public:
  struct Cut {
    Vector2 a, b;  ///< two points on the cutting line (the moved hole edge), a -> b anticlockwise
  };
  struct Plan {
    std::vector<Cut> cuts;
    std::vector<Vector2> result;  ///< the silhouette after all cuts
    bool ok = false;              ///< every needed edge could be cut with the hole side kept
  };

  /// Plans the cuts of `silhouette` (convex, anticlockwise) for `hole` (convex, anticlockwise).
  /// An edge that the silhouette overshoots by less than `tolerance` needs no cut (a sliver that
  /// thin is where the cutter's float limits are).
  static Plan PlanCuts(const std::vector<Vector2>& silhouette, const std::vector<Vector2>& hole, float margin,
                       float tolerance = 0.004f);
  /// The part of `polygon` on the left of the directed line a -> b (Sutherland-Hodgman).
  static std::vector<Vector2> ClipLeft(const std::vector<Vector2>& polygon, Vector2 a, Vector2 b);
  /// Convex hull (anticlockwise) of a point set.
  static std::vector<Vector2> ConvexHull(std::vector<Vector2> points);
  /// True when every point of `inner` lies inside `outer` (convex, anticlockwise) by at least `clearance`.
  static bool Inside(const std::vector<Vector2>& inner, const std::vector<Vector2>& outer, float clearance);
};

}  // namespace cm
