// RayHit: the nearest hit of a ray cast.
#pragma once

#include "platform/math/math.h"

namespace cm {

class Collider;
class Transform;

struct RayHit {
  Vector3 point;               ///< world
  Vector3 normal;              ///< world, unit
  float distance = 0;          ///< along the ray, world units
  Collider* collider = nullptr;
  Transform* transform = nullptr;
};

}  // namespace cm
