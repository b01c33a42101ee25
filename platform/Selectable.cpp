#include "platform/Selectable.h"

#include "platform/RectTransform.h"

namespace cm {

RectTransform* Selectable::rectTransform() const { return GetComponent<RectTransform>(); }

}  // namespace cm
