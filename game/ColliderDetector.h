// ColliderDetector: on the main object; a trigger contact with anything tagged "Portal" (a gate
// wall) fails the run, once: a block that touches several wall pieces at once crashes once.
#pragma once

#include "platform/core/Behaviour.h"

namespace cm {

class ColliderDetector : public BehaviourT<ColliderDetector> {
 public:
  void OnOverlapEnter(Collider* other) override;

 private:
  bool crashed_ = false;
};

}  // namespace cm
