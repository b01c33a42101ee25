// DestroyMeTimed: at start, the object is destroyed `time` seconds later. A value set right
// after the object is copied, before its start, is the one used.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace cm {

class DestroyMeTimed : public BehaviourT<DestroyMeTimed> {
 public:
  float time = 2;
  void Start() override;
  Routine DestroyAfter(float seconds);
};

}  // namespace cm
