// Image: a sprite (or a plain colour) filling its layout rectangle. The filled kind shows only
// fillAmount of it, cut along fillMethod from fillOrigin. A drop shadow, when its colour is not
// clear, is the same picture drawn first, shadowOffset canvas units lower, in shadowColor.
#pragma once

#include <memory>

#include "platform/render/Sprite.h"
#include "platform/widgets/Graphic.h"

namespace cm {

class Image : public BehaviourT<Image, Graphic> {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  std::shared_ptr<Sprite> sprite;
  /// Shown instead of sprite while set.
  std::shared_ptr<Sprite> overrideSprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  ///< Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top
  float fillAmount = 1.0f;
  bool preserveAspect = false;
  Color shadowColor = Color::clear();
  float shadowOffset = 0;  ///< canvas units below the picture

  /// overrideSprite when set, else sprite.
  const std::shared_ptr<Sprite>& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
  /// The part of the rectangle shown for the Horizontal/Vertical filled kinds (screen pixels);
  /// the whole rectangle for the other kinds.
  Rect filledScreenRect() const;

  // Animated fields "fillAmount" and the colour channels.
  bool SetAnimatedFloat(const std::string& field, float value) override;
  bool GetAnimatedFloat(const std::string& field, float& value) const override;
};

}  // namespace cm
