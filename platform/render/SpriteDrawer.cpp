/*
 * Finds the world box of a sprite from its transformed corners.
 */
#include "platform/render/SpriteDrawer.h"

#include "platform/core/Transform.h"

namespace cm {

Bounds SpriteDrawer::bounds() const {
  const Transform* t = transform();
  Bounds local = sprite ? sprite->bounds() : Bounds();
  Bounds world(t->LocalToWorld(local.center), Vector3());
  Vector3 e = local.extents;
  for (int i = 0; i < 8; ++i) {
    // The bits of i pick the signs: i = 5 gives (+x, -y, +z).
    Vector3 c(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z);
    world.Encapsulate(t->LocalToWorld(local.center + c));
  }
  return world;
}

}  // namespace cm
