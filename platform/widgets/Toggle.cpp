/*
 * Keeps a two-state switch: a click flips it, listeners hear real changes only, and LateTick
 * copies the state to the graphic.
 */
#include "platform/widgets/Toggle.h"

namespace cm {

void Toggle::SetIsOn(bool on) {
  if (isOn == on) return;
  isOn = on;
  onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(Vector2) { SetIsOn(!isOn); }

void Toggle::LateTick() {
  if (Graphic* g = graphic.get())
    if (g->enabled() != isOn) g->setEnabled(isOn);
}

}  // namespace cm
