#include "game/ColliderDetector.h"

#include "game/GameController.h"
#include "game/GameHooks.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

namespace cm {

void ColliderDetector::OnOverlapEnter(Collider* other) {
  if (!other || !other->sceneObject()->HasTag("Portal")) return;
  Log::Info("other.name: " + other->name());
  // The level build makes a new block, so the next run can crash again.
  if (crashed_) return;
  crashed_ = true;
  GameHooks::Call(GameHooks::WallTouched, other->sceneObject());
  GameController::gc->DetectedCollision();
}

}  // namespace cm
