// LateDestroy: a dropped piece. At start it gets a rigid body (moving at `velocity`) so it falls,
// and every renderer in it switches to the dissolve shader in its own colours; over `duration`
// the pieces dissolve and fade out, and the object is destroyed on the first frame whose
// accumulated time exceeds `duration`.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/math.h"

namespace cm {

class Renderer;

class LateDestroy : public BehaviourT<LateDestroy> {
 public:
  float t = 0;
  float duration = 0.5f;
  /// World velocity the piece starts falling with (zero: it just drops).
  Vector3 velocity;
  /// Angular velocity it starts with (radians per second, world axes).
  Vector3 spin;
  /// At start the piece leaves its parent, keeping its place, so it no longer rides along.
  bool leaveParent = false;

  void Start() override;
  void FrameTick() override;

  /// What is left of the piece at elapsed time `t` of `duration`: 1 whole, 0 gone.
  static float Remaining(float t, float duration);

 private:
  struct Faded {
    Ref<Renderer> renderer;
    float alpha = 1;  // the colour's own alpha, scaled by what is left
  };
  std::vector<Faded> faded_;
};

}  // namespace cm
