// LookAt: turns its bearer smoothly toward a target; the path follower keeps the target a few
// points ahead so the bearer faces the way ahead.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Transform.h"

namespace cm {

class LookAt : public SingleInstance<LookAt> {
 public:
  static inline LookAt*& lat = Slot();

  /// What to face; when unset the bearer does not turn.
  Ref<Transform> target;

  void FrameTick() override;

  /// Forgets the target and turns the bearer back to no rotation (before every run).
  void StartTarget();

  float turnRate() const { return speed; }

 private:
  float speed = 0.5f;
};

}  // namespace cm
