// SphereCollider: a sphere in the object's local frame; a non-uniform scale uses its largest axis.
#pragma once

#include "platform/physics/Collider.h"

namespace cm {

class SphereCollider : public BehaviourT<SphereCollider, Collider> {
 public:
  Vector3 center;        ///< local units
  float radius = 0.5f;   ///< local units

  Kind kind() const override { return Kind::Sphere; }
  Bounds localBounds() const override { return Bounds(center, Vector3::one() * (2.0f * radius)); }
};

}  // namespace cm
