#include "game/ColliderDetector.h"

#include "game/GameController.h"
#include "platform/Collider.h"
#include "platform/Log.h"

namespace cm {

void ColliderDetector::OnOverlapEnter(Collider* other) {
  if (!other || !other->sceneObject()->CompareTag("Portal")) return;
  Log::Info("other.name: " + other->name());
  GameController::gc->DetectedCollision();
}

}  // namespace cm
