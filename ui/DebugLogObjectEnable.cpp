/*
 * Reads the state once, at set-up; an unset reference counts as false.
 */
#include "ui/DebugLogObjectEnable.h"

namespace cm {

void DebugLogObjectEnable::Setup() { statusOld = c && c->isShownAndEnabled(); }

}  // namespace cm
