#include "game/BuildingDetect.h"

#include "platform/Collider.h"
#include "platform/SceneObject.h"

namespace cm {

void BuildingDetect::OnTriggerEnter(Collider* other) {
  if (other && other->gameObject()->name == bld) SceneObject::Destroy(other->gameObject());
}

}  // namespace cm
