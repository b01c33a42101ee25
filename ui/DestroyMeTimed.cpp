/*
 * The delay is read when Start runs; the routine then destroys the whole object, not just this
 * behaviour.
 */
#include "ui/DestroyMeTimed.h"

#include "platform/core/SceneObject.h"

namespace cm {

void DestroyMeTimed::Start() { StartRoutine(DestroyAfter(time)); }

Routine DestroyMeTimed::DestroyAfter(float seconds) {
  co_await WaitSeconds{seconds};
  SceneObject::Destroy(sceneObject());
}

}  // namespace cm
