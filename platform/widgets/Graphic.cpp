/*
 * Maps the animated names color.r, color.g, color.b and color.a onto the graphic's colour and
 * finds the LayoutRect beside it.
 */
#include "platform/widgets/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/widgets/LayoutRect.h"

namespace cm {

LayoutRect* Graphic::rectTransform() const { return GetBehaviour<LayoutRect>(); }

bool Graphic::SetAnimatedFloat(const std::string& field, float v) {
  if (field == "color.r") color.r = v;
  else if (field == "color.g") color.g = v;
  else if (field == "color.b") color.b = v;
  else if (field == "color.a") color.a = v;
  else return false;
  // Reached only when a name matched; an unknown one returns false with nothing written.
  return true;
}

bool Graphic::GetAnimatedFloat(const std::string& field, float& v) const {
  if (field == "color.r") v = color.r;
  else if (field == "color.g") v = color.g;
  else if (field == "color.b") v = color.b;
  else if (field == "color.a") v = color.a;
  else return false;
  return true;
}

}  // namespace cm
