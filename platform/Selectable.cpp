#include "platform/Selectable.h"

#include "platform/RectTransform.h"
#include "platform/SceneObject.h"

namespace cm {

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace cm
