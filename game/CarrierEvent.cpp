/*
 * The controller destroys the object it is handed, so this behaviour goes with it.
 */
#include "game/CarrierEvent.h"

#include "game/GameController.h"

namespace cm {

void CarrierEvent::EventReached() { GameController::gc->EventReached(sceneObject()); }

}  // namespace cm
