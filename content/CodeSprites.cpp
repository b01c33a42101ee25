#include "content/CodeSprites.h"

#include <cmath>

#include "platform/Texture2D.h"

namespace cm {

std::shared_ptr<Sprite> CodeSprites::Make(const std::string& name, Color fill, Shape shape) {
  const int n = 32;
  auto tex = Texture2D::Create(n, n, Color::clear());
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float u = (x + 0.5f) / n - 0.5f, v = (y + 0.5f) / n - 0.5f;
      bool in = true;
      if (shape == kDisc) in = u * u + v * v < 0.25f;
      if (shape == kDiamond) in = std::fabs(u) + std::fabs(v) < 0.5f;
      if (shape == kPlus) in = std::fabs(u) < 0.12f || std::fabs(v) < 0.12f;
      if (shape == kCrown)
        in = v < 0.1f && v > -0.35f &&
             (v < -0.1f || std::fabs(std::fmod(u + 0.5f, 0.33f) - 0.165f) < 0.06f + (0.1f - v) * 0.3f);
      if (shape == kStar) in = std::fabs(u) + std::fabs(v) < 0.5f && std::fabs(u) * 0.6f + std::fabs(v) < 0.42f;
      if (shape == kVideo) {
        // A screen with a play triangle cut out of it.
        const bool screen = std::fabs(u) < 0.46f && std::fabs(v) < 0.34f;
        const bool play = u > -0.14f && u < 0.2f && std::fabs(v) < (0.2f - u) * 0.6f;
        in = screen && !play;
      }
      if (in) tex->SetPixel(x, y, fill);
    }
  tex->Apply();
  tex->name = name;
  auto s = Sprite::Create(tex);
  s->name = name;
  return s;
}

}  // namespace cm
