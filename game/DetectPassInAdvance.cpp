#include "game/DetectPassInAdvance.h"

#include "platform/Collider.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"

#include "ui/PassMark.h"

namespace cm {

void DetectPassInAdvance::OnEnable() { StartCoroutine(PrintCollisionC()); }

void DetectPassInAdvance::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Portal")) return;
  Log::Info(name() + ": Udario sam u " + other->name());
  collided = true;
}

Routine DetectPassInAdvance::PrintCollisionC() {
  co_await WaitForSeconds{0.2f};
  Log::Info(name() + ": I collided = " + (collided ? "True" : "False"));
  PassMark::ShowSign(!collided);
}

}  // namespace cm
