// UiKit: short forms for laying out the interface under one canvas rectangle.
#pragma once

#include <memory>
#include <string>

#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/LayoutRect.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/math.h"

namespace cm {

struct UiKit {
  /// Parent of every rectangle made with a null parent.
  LayoutRect* canvas;

  /// A rectangle between the anchors, inset by the offsets (reference pixels).
  LayoutRect* Box(const std::string& name, LayoutRect* parent, Vector2 aMin, Vector2 aMax, Vector2 oMin = {0, 0},
                  Vector2 oMax = {0, 0}) const;
  /// A widget centred at `pos` (reference pixels from the parent's anchor point).
  LayoutRect* At(const std::string& name, LayoutRect* parent, Vector2 anchor, Vector2 pos, Vector2 size) const;
  Image* Img(LayoutRect* r, std::shared_ptr<Sprite> s, Color c = Color::white(), bool raycast = false) const;
  /// A text centred in `r`.
  Text* Txt(LayoutRect* r, const std::string& t, int size, Color c = Color::white()) const;
  /// A clickable image, with a black label filling it when `label` is not empty.
  Button* Btn(LayoutRect* r, std::shared_ptr<Sprite> s, Color c, const std::string& label) const;
};

}  // namespace cm
