/*
 * Stores the toggle's state before calling ReadData, which picks its source by that flag and
 * starts the rebuild; a missing toggle counts as off.
 */
#include "editor/ToggleLogic.h"

#include "game/GameController.h"
#include "game/Vars.h"
#include "platform/Log.h"
#include "platform/Toggle.h"

namespace cm {

void ToggleLogic::UseCustomData() {
  Toggle* toggle = GetBehaviour<Toggle>();
  Vars::customdata = toggle && toggle->isOn;
  Log::Info(std::string("level table source: ") + (Vars::customdata ? "the level table file" : "the built-in table"));
  GameController::gc->ReadData();
}

}  // namespace cm
