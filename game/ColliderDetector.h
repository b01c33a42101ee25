// ColliderDetector: on the main object; a trigger contact with anything tagged "Portal" (a gate
// wall) fails the run.
#pragma once

#include "platform/Behaviour.h"

namespace cm {

class ColliderDetector : public BehaviourT<ColliderDetector> {
 public:
  void OnOverlapEnter(Collider* other) override;
};

}  // namespace cm
