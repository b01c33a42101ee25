// Sprite: a named rectangle of a texture with a pivot and a pixels-per-unit scale.
#pragma once

#include <memory>
#include <string>

#include "platform/math/math.h"
#include "platform/render/Texture.h"

namespace cm {

class Sprite {
 public:
  std::string name;
  std::shared_ptr<Texture> texture;
  Rect rect;                      ///< pixels of the texture
  Vector2 pivot{0.5f, 0.5f};      ///< normalised within rect
  float pixelsPerUnit = 100.0f;

  /// `pivot` is normalised (0.5, 0.5 is the centre). A null texture gives an empty sprite.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
  /// The whole texture, pivot at the centre.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);
  /// Size in world units (rect / pixelsPerUnit).
  Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  /// Local bounds in world units around the pivot.
  Bounds bounds() const;
  /// Texture coordinates of rect: (uMin, vMin, uMax, vMax).
  Vector4 uv() const;
};

}  // namespace cm
