/*
 * Collects wall touches in a shared static flag and reads it once, when the wait ends; a later
 * touch still sets the flag but no longer changes the sign.
 */
#include "game/DetectPassInAdvance.h"

#include "game/GameHooks.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace cm {

void DetectPassInAdvance::OnEnable() { StartRoutine(PrintCollisionC()); }

void DetectPassInAdvance::OnOverlapEnter(Collider* other) {
  if (!other || !other->sceneObject()->HasTag("Portal")) return;
  Log::Info(name() + ": Udario sam u " + other->name());
  collided = true;
}

Routine DetectPassInAdvance::PrintCollisionC() {
  co_await WaitSeconds{0.2f};
  Log::Info(name() + ": I collided = " + (collided ? "True" : "False"));
  // Throws NullReference when no sign is installed.
  GameHooks::CallShowSign(!collided);
}

}  // namespace cm
