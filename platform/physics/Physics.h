// Physics: the static face of the physics world of the current engine's scene.
// With no world installed every query misses.
#pragma once

#include "platform/math/math.h"
#include "platform/physics/RayHit.h"

namespace cm {

class Physics {
 public:
  /// Applied to dynamic bodies with useGravity, world units per second squared.
  static inline Vector3 gravity{0, -9.81f, 0};
  static constexpr int DefaultRaycastLayers = ~0;

  /// Nearest collider (triggers included) on a layer of `layerMask` within `maxDistance`.
  static bool Raycast(const Ray& ray, RayHit& hit, float maxDistance, int layerMask = DefaultRaycastLayers);
  static bool Raycast(const Ray& ray, float maxDistance, int layerMask = DefaultRaycastLayers) {
    RayHit h;
    return Raycast(ray, h, maxDistance, layerMask);
  }
};

}  // namespace cm
