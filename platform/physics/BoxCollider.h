// BoxCollider: an axis-aligned box in the object's local frame.
#pragma once

#include "platform/physics/Collider.h"

namespace cm {

class BoxCollider : public BehaviourT<BoxCollider, Collider> {
 public:
  Vector3 center;            ///< local units
  Vector3 size{1, 1, 1};     ///< local units, full edge lengths

  Kind kind() const override { return Kind::Box; }
  Bounds localBounds() const override { return Bounds(center, size); }
};

}  // namespace cm
