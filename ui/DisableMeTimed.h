// DisableMeTimed: each enabling starts a wait of `time` seconds that then deactivates the object.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace cm {

class DisableMeTimed : public BehaviourT<DisableMeTimed> {
 public:
  float time = 1.2f;
  void OnEnable() override;
  Routine DisableAfter(float seconds);
};

}  // namespace cm
