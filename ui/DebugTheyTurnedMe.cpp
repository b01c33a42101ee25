/*
 * Both callbacks check the switch first, so no message is built while it is off.
 */
#include "ui/DebugTheyTurnedMe.h"

#include "platform/core/Log.h"

namespace cm {

void DebugTheyTurnedMe::OnEnable() {
  if (print) Log::Info("i was turned ON " + name());
}

void DebugTheyTurnedMe::OnDisable() {
  if (print) Log::Info("i was turned OFF " + name());
}

}  // namespace cm
