/*
 * Logs one line when the agent's Setup() runs, nothing more.
 */
#include "platform/services/AttributionAgent.h"

#include "platform/core/Log.h"

namespace cm {

void AttributionAgent::Setup() { Log::Info("attribution: agent attached"); }

}  // namespace cm
