#include "motion/LookAt.h"

#include "motion/MainObjMovement.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"

namespace cm {

void LookAt::FrameTick() {
  if (!target) return;
  Transform* self = transform();
  Quaternion desired = Quaternion::LookRotation(target->position() - self->position(), Vector3::up());
  // Turns with the mover: faster when it runs, not at all when it stands.
  float rate = Time::deltaTime() * speed * MainObjMovement::Instance().speed;
  self->setRotation(Quaternion::Lerp(self->rotation(), desired, rate));
}

void LookAt::StartTarget() {
  target = nullptr;
  transform()->setEulerAngles({0, 0, 0});
}

}  // namespace cm
