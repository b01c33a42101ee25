/*
 * Passes each pointer click on to the onClick handlers, dropping the position.
 */
#include "platform/Button.h"

namespace cm {

void Button::OnPointerClick(Vector2) { onClick.Invoke(); }

}  // namespace cm
