// TutorialSwipe: the swipe the tutorial hand shows on the first level — the first cut the
// autopilot's planner would make for the next gate, drawn a little deeper than the autopilot
// cuts so that it runs through the middle of the band of perfect cuts — and when to show it.
#pragma once

#include <string>
#include <vector>

#include "platform/math/math.h"

namespace cm {

class Camera;

class TutorialSwipe {
 public:
  /// How far inside the hole's edge the planner's cuts run (the autopilot's margin), and how far
  /// the shown cut runs (block-frame units).
  static constexpr float kPlanMargin = 0.02f, kDepth = 0.05f;
  /// Half the side of the square, round the block's centre, the shown swipe is clipped to.
  static constexpr float kReach = 0.78f;

  /// The hand is wanted: level 0, the run started (or its tutorial pause on), the first gate
  /// ahead, the block still whole, and the pointer up (the player's own swipe hides it).
  static bool Wanted();
  /// The screen points (pixels, origin bottom left) of the swipe that makes the first cut the
  /// next gate asks for, seen through `camera`; false when there is none.
  static bool Swipe(const Camera* camera, Vector2& from, Vector2& to);
  /// The riding block's silhouette in its parent's cross-section (x right, y up), convex.
  static std::vector<Vector2> BlockSilhouette();
  /// A gate copy's template name: its name without the copy suffix.
  static std::string ShapeName(std::string name);
};

}  // namespace cm
