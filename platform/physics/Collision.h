// Collision: what a collision callback learns about the OTHER side of a contact.
#pragma once

#include "platform/math/math.h"

namespace cm {

class Collider;
class SceneObject;
class Transform;
class Rigidbody;

struct Collision {
  Collider* collider = nullptr;
  SceneObject* sceneObject = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< the other side's body, or null
  Vector3 point;                   ///< a world contact point
};

}  // namespace cm
