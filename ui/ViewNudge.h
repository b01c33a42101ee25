// ViewNudge: on the main camera, what only the picture should feel: the camera shake of a wall
// touch and the block's pulse (BlockPulse). Both are applied just before the camera draws and
// taken back just after, so the camera's own placement and moves, the physics and the game never
// see them. The shake runs on real time, so it keeps its length in slow motion.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/math.h"

namespace cm {

class BlockPulse;

class ViewNudge : public BehaviourT<ViewNudge> {
 public:
  /// The pulsing block parent; none: no pulse.
  Ref<BlockPulse> pulse;
  /// Largest shake offset, world units.
  float shakeAmplitude = 0.12f;

  /// Shakes the picture for `seconds` of real time, fading out.
  void Shake(float seconds);
  bool shaking() const { return shakeLeft_ > 0; }
  /// The offset the camera is drawn from now.
  Vector3 ShakeOffset() const;

  void FrameTick() override;
  void OnBeforeDraw() override;
  void OnAfterDraw() override;

 private:
  float shakeSeconds_ = 0, shakeLeft_ = 0;
  // What OnBeforeDraw changed, to take back.
  Vector3 savedCamera_, savedScale_;
  bool movedCamera_ = false, scaledBlock_ = false;
};

}  // namespace cm
