// Graphic: what UI widgets that draw share: a colour, whether it takes the pointer, its rectangle.
#pragma once

#include "platform/core/AnimatedFields.h"
#include "platform/core/Behaviour.h"
#include "platform/math/math.h"

namespace cm {

class LayoutRect;

class Graphic : public Behaviour, public AnimatedFields {
 public:
  Color color = Color::white();
  /// False lets presses pass through to what lies below.
  bool raycastTarget = true;

  LayoutRect* rectTransform() const;

  // Animated fields "color.r|g|b|a".
  bool SetAnimatedFloat(const std::string& field, float value) override;
  bool GetAnimatedFloat(const std::string& field, float& value) const override;
};

}  // namespace cm
