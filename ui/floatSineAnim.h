// floatSineAnim: bobs the object one unit up and down about its start height (period 2 pi s);
// a random phase keeps several out of step.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/math.h"

namespace cm {

class floatSineAnim : public BehaviourT<floatSineAnim> {
 public:
  Vector3 startPos;
  float offset = 0;
  void Start() override;
  void FrameTick() override;
};

}  // namespace cm
