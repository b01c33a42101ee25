/*
 * Forwards ray casts to the current scene's world, leaving hit untouched when there is none.
 */
#include "platform/physics/Physics.h"

#include "platform/physics/PhysicsWorld.h"

namespace cm {

bool Physics::Raycast(const Ray& ray, RayHit& hit, float maxDistance, int layerMask) {
  PhysicsWorld* w = PhysicsWorld::Current();
  return w && w->Raycast(ray, hit, maxDistance, layerMask);
}

}  // namespace cm
