// CarrierEvent: offers EventReached() for an animation or interface event; it hands its own
// scene object to the game controller, which starts the weight display.
#pragma once

#include "platform/core/Behaviour.h"

namespace cm {

class CarrierEvent : public BehaviourT<CarrierEvent> {
 public:
  void EventReached();
};

}  // namespace cm
