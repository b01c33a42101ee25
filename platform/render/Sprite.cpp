/*
 * Builds sprites and derives their size, local box and texture coordinates from the pixel rect,
 * pivot and scale.
 */
#include "platform/render/Sprite.h"

namespace cm {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot,
                                       float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  s->texture = std::move(texture);
  s->rect = s->texture ? rect : Rect{};
  s->pivot = pivot;
  // A zero or negative scale becomes 100, because size() divides by it.
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
  Rect r;
  if (texture) r = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Create(std::move(texture), r);
}

Bounds Sprite::bounds() const {
  Vector2 s = size();
  // The pivot is the local origin: pivot (0.5, 0) with size 2 x 4 puts the centre at (0, 2).
  Vector3 center((0.5f - pivot.x) * s.x, (0.5f - pivot.y) * s.y, 0);
  return Bounds(center, Vector3(s.x, s.y, 0));
}

Vector4 Sprite::uv() const {
  if (!texture) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  return {rect.x / w, rect.y / h, rect.xMax() / w, rect.yMax() / h};
}

}  // namespace cm
