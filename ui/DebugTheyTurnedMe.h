// DebugTheyTurnedMe: logs its object's enabling and disabling when `print` is set.
#pragma once

#include "platform/core/Behaviour.h"

namespace cm {

class DebugTheyTurnedMe : public BehaviourT<DebugTheyTurnedMe> {
 public:
  bool print = false;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace cm
