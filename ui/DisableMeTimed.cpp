/*
 * The delay is read at enabling, so changing it later does not affect a wait already running.
 */
#include "ui/DisableMeTimed.h"

#include "platform/core/SceneObject.h"

namespace cm {

void DisableMeTimed::OnEnable() { StartRoutine(DisableAfter(time)); }

Routine DisableMeTimed::DisableAfter(float seconds) {
  co_await WaitSeconds{seconds};
  sceneObject()->SetShown(false);
}

}  // namespace cm
