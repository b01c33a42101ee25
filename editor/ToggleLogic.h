// ToggleLogic: on the toggle that chooses the level table source. On: the level table file; off:
// the built-in table. A change reads the table again and rebuilds the level; while the open
// editor holds unsaved changes it asks first.
#pragma once

#include "platform/core/Behaviour.h"

namespace cm {

class ToggleLogic : public BehaviourT<ToggleLogic> {
 public:
  void UseCustomData();
  /// Sets the source and rereads the table.
  static void Apply(bool on);
};

}  // namespace cm
