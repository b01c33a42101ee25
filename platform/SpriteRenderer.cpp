/*
 * Encloses the sprite's transformed corners in a world box.
 */
#include "platform/SpriteRenderer.h"

#include "platform/Transform.h"

namespace cm {

Bounds SpriteRenderer::bounds() const {
  const Transform* t = transform();
  Bounds local = sprite ? sprite->bounds() : Bounds();
  // Starting at the transformed centre keeps the world origin out.
  Bounds world(t->TransformPoint(local.center), Vector3());
  Vector3 e = local.extents;
  for (int i = 0; i < 8; ++i) {
    // Bits of i choose signs: 5 gives (+x, -y, +z).
    Vector3 c(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z);
    world.Encapsulate(t->TransformPoint(local.center + c));
  }
  return world;
}

}  // namespace cm
