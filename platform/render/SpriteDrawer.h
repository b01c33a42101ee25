// SpriteDrawer: draws a sprite in the 3D scene at its object's transform (size from the
// sprite's pixels-per-unit), tinted by color.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/math/math.h"
#include "platform/render/Sprite.h"

namespace cm {

class SpriteDrawer : public BehaviourT<SpriteDrawer> {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::white();
  bool flipX = false, flipY = false;
  int sortingOrder = 0;

  /// World bounds of the sprite quad (empty at the object's position without a sprite).
  Bounds bounds() const;
};

}  // namespace cm
