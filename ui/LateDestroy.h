// LateDestroy: a dropped piece. At start it turns opaque red and gets a rigid body so it falls;
// it is destroyed on the first frame whose accumulated time exceeds `duration`.
#pragma once

#include "platform/Behaviour.h"

namespace cm {

class LateDestroy : public BehaviourT<LateDestroy> {
 public:
  float t = 0;
  float duration = 0.5f;
  void Start() override;
  void FrameTick() override;
};

}  // namespace cm
