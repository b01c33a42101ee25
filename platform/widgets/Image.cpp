/*
 * Cuts an image's screen rectangle down to its filled part, and puts fillAmount ahead of the
 * inherited colour fields for animation.
 */
#include "platform/widgets/Image.h"

#include "platform/widgets/LayoutRect.h"

namespace cm {

Rect Image::filledScreenRect() const {
  LayoutRect* rt = rectTransform();
  Rect r = rt ? rt->screenRect() : Rect{};
  if (type != Type::Filled) return r;
  float f = Scalar::Clamp01(fillAmount);
  if (fillMethod == FillMethod::Horizontal) {
    // Origin 1 keeps the right edge still: x 100, width 200 and fill 0.25 give w 50 and x 250.
    float w = r.width * f;
    return {fillOrigin == 1 ? r.x + r.width - w : r.x, r.y, w, r.height};
  }
  if (fillMethod == FillMethod::Vertical) {
    float h = r.height * f;
    return {r.x, fillOrigin == 1 ? r.y + r.height - h : r.y, r.width, h};
  }
  // The radial methods end here, uncut.
  return r;
}

bool Image::SetAnimatedFloat(const std::string& field, float v) {
  if (field == "fillAmount") {
    fillAmount = v;
    return true;
  }
  return Graphic::SetAnimatedFloat(field, v);
}

bool Image::GetAnimatedFloat(const std::string& field, float& v) const {
  if (field == "fillAmount") {
    v = fillAmount;
    return true;
  }
  return Graphic::GetAnimatedFloat(field, v);
}

}  // namespace cm
