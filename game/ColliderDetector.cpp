#include "game/ColliderDetector.h"

#include "game/GameController.h"
#include "platform/Collider.h"
#include "platform/Log.h"

namespace cm {

void ColliderDetector::OnTriggerEnter(Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Portal")) return;
  Log::Info("other.name: " + other->name());
  GameController::gc->DetectedCollision();
}

}  // namespace cm
