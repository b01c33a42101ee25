// ToggleLogic: on the toggle that chooses the level table source. On: the level table file; off:
// the built-in table. A change reads the table again and rebuilds the level.
#pragma once

#include "platform/Behaviour.h"

namespace cm {

class ToggleLogic : public BehaviourT<ToggleLogic> {
 public:
  void UseCustomData();
};

}  // namespace cm
