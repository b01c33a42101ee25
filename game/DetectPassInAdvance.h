// DetectPassInAdvance: on the ghost, the copy of the block's current shape placed inside the
// next gate. It records a touch of a "Portal" collider and, 0.2 s after it is enabled, shows the
// gate sign: good when the shape fits, bad when it touched the wall.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace cm {

class DetectPassInAdvance : public BehaviourT<DetectPassInAdvance> {
 public:
  /// Whether the current ghost has touched a collider tagged "Portal" (one ghost at a time).
  static inline bool collided = false;

  void OnEnable() override;
  void OnOverlapEnter(Collider* other) override;
  Routine PrintCollisionC();
};

}  // namespace cm
