// AttributionAgent: the attribution service's behaviour, on a scene object of its own. It keeps
// the service tied to the scene's life; the local service needs nothing per frame.
#pragma once

#include "platform/core/Behaviour.h"

namespace cm {

class AttributionAgent : public BehaviourT<AttributionAgent> {
 public:
  void Setup() override;
};

}  // namespace cm
