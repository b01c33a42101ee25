// Test: builds a small line mesh ("My lines++": three coloured segments) for its mesh filter.
#pragma once

#include "platform/Behaviour.h"

namespace cm {

class Test : public BehaviourT<Test> {
 public:
  void Start() override;
};

}  // namespace cm
