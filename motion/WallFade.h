// WallFade: on the main camera. A wall the followed block has gone through fades out before the
// camera behind the block gets to it, so the camera never flies into a wall's faces and the block
// stays in view; walls still ahead of the block keep their look. Only the renderers' colour alpha
// changes: colliders, tags and the gate logic stay as they are.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace cm {

class WallFade : public BehaviourT<WallFade> {
 public:
  /// What the camera follows (the block's parent); without it nothing fades.
  Ref<Transform> target;
  /// Objects tagged so draw a wall; every renderer on them or below them fades.
  std::string wallTag = "Portal";
  /// Other objects standing at a gate (the pass sign) that fade with its wall, renderers below them
  /// included.
  std::vector<Ref<SceneObject>> also;
  /// How far the target is beyond a wall, along the camera's heading, where the fade begins and
  /// where the wall is gone (world units).
  float fadeFrom = 0.6f;
  float fadeTo = 2.6f;
  /// Sideways from the camera's line of sight to the target beyond which a wall stands on another
  /// piece of the path and is left alone.
  float reach = 4.0f;

  void LateTick() override;

  /// Opacity of a wall the target is `past` beyond: 1 up to `from`, 0 from `to`, smoothstep between.
  static float Opacity(float past, float from, float to);
};

}  // namespace cm
