/*
 * Has each Pressable call WidgetInput::Install when constructed, and looks up the LayoutRect on
 * its object.
 */
#include "platform/widgets/Pressable.h"

#include "platform/core/SceneObject.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/WidgetInput.h"

namespace cm {

Pressable::Pressable() { WidgetInput::Install(); }

LayoutRect* Pressable::rectTransform() const { return GetBehaviour<LayoutRect>(); }

}  // namespace cm
