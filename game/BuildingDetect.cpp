/*
 * Matches on the exact name and destroys the whole object that owns the collider.
 */
#include "game/BuildingDetect.h"

#include "platform/Collider.h"
#include "platform/SceneObject.h"

namespace cm {

void BuildingDetect::OnOverlapEnter(Collider* other) {
  if (other && other->sceneObject()->name == bld) SceneObject::Destroy(other->sceneObject());
}

}  // namespace cm
