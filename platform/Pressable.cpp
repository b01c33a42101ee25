/*
 * Looks up the layout rectangle among the object's behaviours on each call.
 */
#include "platform/Pressable.h"

#include "platform/LayoutRect.h"
#include "platform/SceneObject.h"

namespace cm {

LayoutRect* Pressable::rectTransform() const { return GetBehaviour<LayoutRect>(); }

}  // namespace cm
