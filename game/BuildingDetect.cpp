/*
 * Destroys the entering collider's scene object on an exact, case-sensitive name match; "bld2"
 * survives.
 */
#include "game/BuildingDetect.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace cm {

void BuildingDetect::OnOverlapEnter(Collider* other) {
  if (other && other->sceneObject()->name == bld) SceneObject::Destroy(other->sceneObject());
}

}  // namespace cm
