/*
 * Moves the camera and scales the block for the length of one draw. FrameTick runs the shake down,
 * OnBeforeDraw saves and changes the transforms, and OnAfterDraw puts back what the two flags say
 * was changed.
 */
#include "ui/ViewNudge.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "ui/BlockPulse.h"

namespace cm {

void ViewNudge::Shake(float seconds) {
  shakeSeconds_ = shakeLeft_ = seconds;
}

Vector3 ViewNudge::ShakeOffset() const {
  // Also keeps the division below from a zero length.
  if (!(shakeLeft_ > 0) || !(shakeSeconds_ > 0)) return Vector3::zero();
  const float t = shakeSeconds_ - shakeLeft_;
  // Fades in a straight line: with 0.2 s left of 0.5 s, 0.12 becomes 0.048.
  const float a = shakeAmplitude * (shakeLeft_ / shakeSeconds_);
  // Two unrelated frequencies: a jolt that never settles into a visible rhythm.
  const Transform* cam = transform();
  return cam->right() * (a * std::sin(t * 71.0f)) + cam->up() * (a * 0.7f * std::sin(t * 53.0f + 1.3f));
}

void ViewNudge::FrameTick() {
  if (shakeLeft_ > 0) shakeLeft_ = std::fmax(0.0f, shakeLeft_ - Time::unscaledDeltaTime());
}

void ViewNudge::OnBeforeDraw() {
  movedCamera_ = scaledBlock_ = false;
  const Vector3 offset = ShakeOffset();
  if (offset != Vector3::zero()) {
    savedCamera_ = transform()->position();
    transform()->setPosition(savedCamera_ + offset);
    movedCamera_ = true;
  }
  if (pulse && pulse->pulse != 1.0f) {
    Transform* t = pulse->transform();
    savedScale_ = t->localScale();
    t->setLocalScale(savedScale_ * pulse->pulse);
    scaledBlock_ = true;
  }
}

void ViewNudge::OnAfterDraw() {
  // The saved value is put back rather than the offset subtracted, so no rounding error builds up.
  if (movedCamera_) transform()->setPosition(savedCamera_);
  if (scaledBlock_ && pulse) pulse->transform()->setLocalScale(savedScale_);
  movedCamera_ = scaledBlock_ = false;
}

}  // namespace cm
