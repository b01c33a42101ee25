// TestLineMesh: builds a small line mesh ("My lines++": three coloured segments) for its mesh filter.
// Known to the scene and to the names table as "Test"; the C++ name keeps it apart from the
// test framework's own Test.
#pragma once

#include "platform/core/Behaviour.h"

namespace cm {

class TestLineMesh : public BehaviourT<TestLineMesh> {
 public:
  void Start() override;
};

}  // namespace cm
