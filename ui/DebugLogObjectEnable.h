// DebugLogObjectEnable: remembers at set-up whether the watched behaviour is active and enabled.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace cm {

class DebugLogObjectEnable : public BehaviourT<DebugLogObjectEnable> {
 public:
  Ref<Behaviour> c;
  bool print = false;
  bool statusOld = false;
  void Setup() override;
};

}  // namespace cm
