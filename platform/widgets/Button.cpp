/*
 * Reports clicks and animates the face between rest (0) and fully down (1). Each frame compares
 * the held state with sinking_, restarts the move on a change and passes the eased amount to Show,
 * which alone moves the object.
 */
#include "platform/widgets/Button.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/widgets/Image.h"

namespace cm {

namespace {
float EaseOut(float t) { return 1 - (1 - t) * (1 - t); }
}  // namespace

void Button::OnPointerClick(Vector2) { onClick.Invoke(); }

void Button::OnPointerDown(Vector2) {
  if (onAnyPress) onAnyPress();
}

void Button::FrameTick() {
  if (pressDepth <= 0) return;
  const bool down = isPressed() && IsInteractable();
  if (down != sinking_) {
    // Turn round from wherever the face is now.
    sinking_ = down;
    from_ = shown_;
    progress_ = 0;
  }
  if (progress_ >= 1) return;
  // Real time: a button answers the finger at the same pace in slow motion.
  progress_ = std::min(1.0f, progress_ + Time::unscaledDeltaTime() / std::max(sinking_ ? downSeconds : upSeconds, 1e-3f));
  const float goal = sinking_ ? 1.0f : 0.0f;
  Show(from_ + (goal - from_) * EaseOut(progress_));
}

void Button::OnDisable() {
  // Disabling skips the way up: the face returns to rest at once.
  if (pressDepth > 0) Show(0);
  sinking_ = false;
  progress_ = 1;
}

void Button::Show(float amount) {
  Transform* t = transform();
  Vector3 p = t->localPosition();
  // Moves by the difference, so position changes made elsewhere survive. At depth 10, going from
  // 0.2 to 0.5 lowers the face by 3 and leaves a shadow offset of 5.
  p.y -= (amount - shown_) * pressDepth;
  t->setLocalPosition(p);
  shown_ = amount;
  if (auto* face = dynamic_cast<Image*>(targetGraphic.get())) face->shadowOffset = pressDepth * (1 - amount);
}

}  // namespace cm
