/*
 * Finds the widget's LayoutRect by a new lookup on each call.
 */
#include "platform/Selectable.h"

#include "platform/LayoutRect.h"
#include "platform/SceneObject.h"

namespace cm {

LayoutRect* Selectable::rectTransform() const { return GetBehaviour<LayoutRect>(); }

}  // namespace cm
