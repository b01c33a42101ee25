#include "content/HandSprite.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/render/PictureBook.h"
#include "platform/render/Texture.h"

namespace cm {

namespace {

float Capsule(Vector2 p, Vector2 a, Vector2 b, float r) {
  Vector2 pa = p - a, ba = b - a;
  float h = std::clamp(Vector2::Dot(pa, ba) / Vector2::Dot(ba, ba), 0.0f, 1.0f);
  return (pa - ba * h).magnitude() - r;
}

float RoundBox(Vector2 p, Vector2 centre, Vector2 half, float r) {
  Vector2 q(std::fabs(p.x - centre.x) - half.x + r, std::fabs(p.y - centre.y) - half.y + r);
  Vector2 outside(std::max(q.x, 0.0f), std::max(q.y, 0.0f));
  return outside.magnitude() + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Signed distance to the glove (negative inside), in picture units (0..1). The finger meets the
// kTip point at its top.
float Glove(Vector2 p) {
  float d = Capsule(p, {0.36f, 0.52f}, {0.36f, 0.87f}, 0.08f);                   // index finger
  d = std::min(d, RoundBox(p, {0.5f, 0.34f}, {0.21f, 0.2f}, 0.09f));             // palm
  d = std::min(d, Capsule(p, {0.5f, 0.5f}, {0.5f, 0.56f}, 0.075f));              // folded fingers
  d = std::min(d, Capsule(p, {0.63f, 0.47f}, {0.63f, 0.52f}, 0.07f));
  d = std::min(d, Capsule(p, {0.74f, 0.42f}, {0.74f, 0.46f}, 0.062f));
  d = std::min(d, Capsule(p, {0.31f, 0.34f}, {0.17f, 0.5f}, 0.068f));            // thumb
  return d;
}

float Cover(float d, float px) { return std::clamp(0.5f - d / px, 0.0f, 1.0f); }

const Color kOutline = Color::FromBytes(0x1F, 0x24, 0x40);

// A `size` x `size` sprite named `name` whose pixels `paint` gives from the pixel's centre in
// picture units (0..1) and the size of one pixel in those units.
template <typename Paint>
std::shared_ptr<Sprite> Painted(int size, const char* name, Paint paint) {
  const std::string key = std::string("hand ") + name + " " + std::to_string(size);
  auto tex = PictureBook::FindTexture(key);
  if (!tex) {
    const float px = 1.0f / size;
    tex = Texture::Create(size, size, Color::clear());
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) tex->SetPixel(x, y, paint(Vector2((x + 0.5f) * px, (y + 0.5f) * px), px));
    tex->Apply();
    PictureBook::KeepTexture(key, tex);
  }
  tex->name = name;
  auto s = Sprite::Create(tex);
  s->name = name;
  return s;
}

}  // namespace

std::shared_ptr<Sprite> HandSprite::Make(int size) {
  const Color fill = Color::white();
  const Color cuff = Color::FromBytes(0x5A, 0xA8, 0xF0);
  const float line = 0.028f;
  return Painted(size, "TutorialHand", [&](Vector2 p, float px) {
    float glove = Glove(p);
    float sleeve = RoundBox(p, {0.53f, 0.08f}, {0.17f, 0.08f}, 0.03f);
    float shape = std::min(glove, sleeve);
    // A soft shadow under it, down and to the right, a quarter opaque.
    float shadow = 0.25f * std::clamp(0.5f - (std::min(Glove(p + Vector2(-0.03f, 0.03f)), sleeve) - line) / 0.04f, 0.0f, 1.0f);
    float outer = Cover(shape - line, px);  // the glove with its outline
    float inner = Cover(glove, px), inSleeve = Cover(sleeve, px) * (1 - inner);
    Color body = Color::Lerp(Color::Lerp(kOutline, fill, inner), cuff, inSleeve);
    float a = outer + shadow * (1 - outer);
    Color c = Color::clear();
    if (a > 0) {
      float k = shadow * (1 - outer);
      c = Color((body.r * outer + kOutline.r * k) / a, (body.g * outer + kOutline.g * k) / a,
                (body.b * outer + kOutline.b * k) / a, a);
    }
    return c;
  });
}

std::shared_ptr<Sprite> HandSprite::Dot(int size) {
  return Painted(size, "TutorialDot", [](Vector2 p, float px) {
    float r = (p - Vector2(0.5f, 0.5f)).magnitude();
    float outer = Cover(r - 0.46f, px), inner = Cover(r - 0.32f, px);
    Color c = Color::Lerp(kOutline, Color::white(), inner);
    c.a = outer;
    return c;
  });
}

std::shared_ptr<Sprite> HandSprite::Ring(int size) {
  return Painted(size, "TutorialRing", [](Vector2 p, float px) {
    float band = std::fabs((p - Vector2(0.5f, 0.5f)).magnitude() - 0.4f);  // distance from the ring's middle
    float outer = Cover(band - 0.07f, px), inner = Cover(band - 0.045f, px);
    Color c = Color::Lerp(kOutline, Color::white(), inner);
    c.a = outer * (0.6f + 0.4f * inner);
    return c;
  });
}

}  // namespace cm
