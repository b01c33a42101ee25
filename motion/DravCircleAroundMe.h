// DravCircleAroundMe: holds a radius for the editor view; it does nothing at run time.
#pragma once

#include "platform/core/Behaviour.h"

namespace cm {

class DravCircleAroundMe : public BehaviourT<DravCircleAroundMe> {
 public:
  float radius = 5;

  void FrameTick() override {}
  void OnDebugDraw() const {}
};

}  // namespace cm
