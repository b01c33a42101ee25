/*
 * Stores and logs level writes, and restores the shared statics to launch values.
 */
#include "game/Vars.h"

#include "platform/core/Log.h"

namespace cm {

Vars::LevelProperty& Vars::LevelProperty::operator=(int v) {
  _currentLevel = v;
  Log::Info("<color=white>level </color>" + std::to_string(v));
  return *this;
}

void Vars::ResetToDefaults() {
  // Written to the backing field directly, so a reset logs no level line.
  _currentLevel = 0;
  MaxLevel = 0;
  customdata = false;
  movementSpeed = 5;
  diamonds = 0;
  videoDoubleDiamonds = "DoubleDiamonds";
  videoSkipLevel = "SkipLevel";
}

}  // namespace cm
