/*
 * Draws the game's icons, badges, buttons and hole pictures from signed distance functions instead
 * of image files. A shape is a function from a point to its distance from the edge; shapes are
 * joined with min, intersected with max, cut out with max of a negated distance, and grown by
 * subtracting a constant. Layers are painted in order onto a float canvas, which is then turned
 * into a texture and a sprite. Except for the app icon, the public functions look in the picture
 * book under a key made of their inputs before drawing, and offer it what they drew.
 */
#include "content/CodeSprites.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/render/PictureBook.h"
#include "platform/render/Texture.h"

namespace cm {

namespace {

using V = Vector2;

// Also the bleed colour of icons that have this rim, so their soft outer edge keeps its tone when
// filtered.
constexpr Color kInk = Color::FromBytes(31, 36, 64);  // the dark rim of every icon

float Len(V p) { return p.magnitude(); }
float Clamp01(float x) { return std::clamp(x, 0.0f, 1.0f); }

// Signed distances, negative inside.
float Circle(V p, V c, float r) { return Len(p - c) - r; }

float Box(V p, V c, V half, float radius) {
  // The box is shrunk by the radius here and the distance grown by it at the end, which rounds the
  // corners without changing the overall size.
  const V q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
  const V out{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  // The first term measures points outside the shrunk box, the second points within it; one of the
  // two is 0 for any point.
  return Len(out) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(V p, V a, V b, float r) {
  const V pa = p - a, ba = b - a;
  // Projects p onto the line and holds the result between the ends, which gives round caps. The
  // ends must differ, or this divides by zero.
  const float h = Clamp01(V::Dot(pa, ba) / V::Dot(ba, ba));
  return Len(pa - ba * h) - r;
}

// Any simple polygon (even-odd inside test, distance to the nearest edge).
float Polygon(V p, const std::vector<V>& v) {
  // Needs at least one point. Distances stay squared through the loop, so a single square root at
  // the end is enough.
  float d = V::Dot(p - v[0], p - v[0]);
  float s = 1;
  // j trails i by one and starts at the last point, so the closing edge is included.
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    const V e = v[j] - v[i], w = p - v[i];
    const V b = w - e * Clamp01(V::Dot(w, e) / V::Dot(e, e));
    d = std::min(d, V::Dot(b, b));
    const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    // Flips the sign when a ray from p crosses this edge, upward or downward. Testing >= at one
    // end and < at the other counts a corner shared by two edges once.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}

// Starts with a point straight up and alternates outer and inner radius: 5 points give 10 corners,
// 36 degrees apart.
std::vector<V> Star(V c, float outer, float inner, int points) {
  std::vector<V> v;
  for (int k = 0; k < points * 2; ++k) {
    const float a = kPI / 2 + kPI * static_cast<float>(k) / static_cast<float>(points);
    const float r = k % 2 ? inner : outer;
    v.push_back(c + V{std::cos(a), std::sin(a)} * r);
  }
  return v;
}

// A picture in progress: straight-alpha colours, layers painted over each other.
class Picture {
 public:
  // `bleed` is the colour of the clear pixels, so filtering at the edges never darkens them.
  Picture(int w, int h, Color bleed) : w_(w), h_(h), px_(static_cast<size_t>(w) * h, Color(bleed.r, bleed.g, bleed.b, 0)) {}

  // Paints `colour(p)` where the distance `dist(p)` (pixels, p in pixels from the bottom left) is
  // negative, with a one-pixel soft edge. A distance changes by at most the distance moved, so
  // one value at the middle of a tile tells when the whole tile is inside or outside the edge:
  // only the tiles the edge crosses are measured pixel by pixel.
  template <class Dist, class Colour>
  void Paint(const Dist& dist, const Colour& colour) {
    constexpr int kTile = 8;
    // Half the diagonal of a tile plus the half pixel of the soft edge: 8 * 0.7072 + 0.5 = 6.16.
    // Further out than that at the middle, no pixel of the tile gets any cover; further in, each
    // is fully covered.
    const float reach = kTile * 0.7072f + 0.5f;
    for (int ty = 0; ty < h_; ty += kTile)
      for (int tx = 0; tx < w_; tx += kTile) {
        const float mid = dist({tx + kTile * 0.5f, ty + kTile * 0.5f});
        if (mid > reach) continue;
        const bool solid = mid < -reach;
        // Cut off at the picture's size, since the last tiles reach past it when the size is not a
        // multiple of 8.
        for (int y = ty; y < std::min(ty + kTile, h_); ++y)
          for (int x = tx; x < std::min(tx + kTile, w_); ++x) {
            const V p{x + 0.5f, y + 0.5f};
            // Cover falls from 1 half a pixel inside the edge to 0 half a pixel outside it.
            const float cover = solid ? 1.0f : Clamp01(0.5f - dist(p));
            if (cover > 0) Blend(px_[static_cast<size_t>(y) * w_ + x], colour(p), cover);
          }
      }
  }
  template <class Dist>
  void Paint(const Dist& dist, Color c) {
    Paint(dist, [c](V) { return c; });
  }

  // Source over destination with straight alpha. The weights kd and ks add up to 1; over a clear
  // pixel ks is 1, so the bleed colour does not tint the first layer. White at half cover over
  // opaque black gives 0.5 grey, opaque.
  static void Blend(Color& d, Color s, float cover) {
    s.a *= cover;
    const float a = s.a + d.a * (1 - s.a);
    // Both layers are clear: the pixel keeps its bleed colour, and the division below is avoided.
    if (a <= 0) return;
    const float kd = d.a * (1 - s.a) / a, ks = s.a / a;
    d = Color(s.r * ks + d.r * kd, s.g * ks + d.g * kd, s.b * ks + d.b * kd, a);
  }

  std::shared_ptr<Sprite> Finish(const std::string& name) const {
    auto tex = Texture::Create(w_, h_, Color::clear());
    // A reference to the texture's own bytes, four per pixel, filled directly; Apply has to come
    // after the loop.
    std::vector<uint8_t>& bytes = tex->pixels();
    // Adds 0.5 so the cast rounds to nearest: 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255 + 0.5f); };
    for (size_t i = 0; i < px_.size(); ++i) {
      const Color c = px_[i];
      bytes[i * 4] = byte(c.r);
      bytes[i * 4 + 1] = byte(c.g);
      bytes[i * 4 + 2] = byte(c.b);
      bytes[i * 4 + 3] = byte(c.a);
    }
    tex->Apply();
    tex->name = name;
    auto s = Sprite::Create(tex);
    s->name = name;
    return s;
  }

 private:
  int w_, h_;
  // Row by row from the bottom, w_ * h_ entries.
  std::vector<Color> px_;
};

// An icon in unit coordinates: p in [-0.5, 0.5] both ways, y up; distances in the same units.
class IconPicture {
 public:
  IconPicture(int n, Color bleed) : n_(static_cast<float>(n)), pic_(n, n, bleed) {}
  template <class Dist>
  void Paint(const Dist& dist, Color c) {
    const float n = n_;
    // Turns pixels into unit coordinates and the distance back into pixels, which the one-pixel
    // edge and the tile test rely on. With n = 64, pixel position (32, 32) is the origin and a
    // distance of 0.05 is 3.2 pixels.
    pic_.Paint([&](V p) { return dist(p / n - V{0.5f, 0.5f}) * n; }, c);
  }
  template <class Dist, class Colour>
  void Paint(const Dist& dist, const Colour& colour) {
    const float n = n_;
    pic_.Paint([&](V p) { return dist(p / n - V{0.5f, 0.5f}) * n; },
               [&](V p) { return colour(p / n - V{0.5f, 0.5f}); });
  }
  // The shape with a dark rim `rim` wide round it, and a drop of the rim below.
  template <class Dist>
  void Rimmed(const Dist& dist, Color body, float rim = 0.05f) {
    // Adding to p.y moves the shape down, by 0.03 for the default rim. The layers go from back to
    // front: drop, rim, body.
    Paint([&](V p) { return dist(p + V{0, rim * 0.6f}) - rim; }, kInk);
    Paint([&](V p) { return dist(p) - rim; }, kInk);
    Paint(dist, body);
  }
  std::shared_ptr<Sprite> Finish(const std::string& name) const { return pic_.Finish(name); }

 private:
  float n_;
  Picture pic_;
};

// Signed distance to the shape in unit coordinates, negative inside.
float Inside(V u, CodeSprites::Shape shape) {
  switch (shape) {
    // Grown by 0.02, or 1.28 pixels at size 64, so that the outermost pixels are fully covered.
    case CodeSprites::kSquare: return Box(u, {0, 0}, {0.5f, 0.5f}, 0) - 0.02f;
    case CodeSprites::kDisc: return Circle(u, {0, 0}, 0.48f);
    // The sum of absolute values grows by up to 1.414 per unit moved; the factor brings that back
    // to 1, as the tile test in Picture::Paint requires.
    case CodeSprites::kDiamond: return (std::fabs(u.x) + std::fabs(u.y) - 0.48f) * 0.7071f;
    case CodeSprites::kPlus:
      return std::min(Box(u, {0, 0}, {0.14f, 0.42f}, 0.05f), Box(u, {0, 0}, {0.42f, 0.14f}, 0.05f));
    case CodeSprites::kCrown:
      return Polygon(u, {{-0.42f, -0.3f}, {0.42f, -0.3f}, {0.46f, 0.28f}, {0.2f, 0.04f}, {0, 0.36f}, {-0.2f, 0.04f},
                         {-0.46f, 0.28f}});
    case CodeSprites::kStar: return Polygon(u, Star({0, -0.02f}, 0.48f, 0.2f, 5));
    case CodeSprites::kVideo: {
      const float screen = Box(u, {0, 0}, {0.46f, 0.34f}, 0.08f);
      const float play = Polygon(u, {{-0.14f, -0.2f}, {0.2f, 0}, {-0.14f, 0.2f}});
      return std::max(screen, -play);
    }
  }
  // A value outside the enum counts as far outside, so nothing is painted.
  return 1;
}

// A picture's key in the picture book: what it is and every number it is drawn from.
std::string Key(const char* kind, std::initializer_list<float> values) {
  std::string key = kind;
  char number[32];
  for (float v : values) {
    // Nine significant digits tell any two different floats apart, so different inputs do not end
    // up with the same key.
    std::snprintf(number, sizeof number, " %.9g", static_cast<double>(v));
    key += number;
  }
  return key;
}

// The picture the book keeps under `key`, as sprite `name`; null when the book has none.
std::shared_ptr<Sprite> FromBook(const std::string& key, const std::string& name) {
  auto tex = PictureBook::FindTexture(key);
  if (!tex) return nullptr;
  tex->name = name;
  auto s = Sprite::Create(tex);
  s->name = name;
  return s;
}

// A picture just drawn, kept in the book when a book is being made.
std::shared_ptr<Sprite> IntoBook(const std::string& key, std::shared_ptr<Sprite> s) {
  // Hands the sprite back so that callers can store and return in one expression.
  PictureBook::KeepTexture(key, s->texture);
  return s;
}

std::vector<V> GemOutline() { return {{-0.44f, 0.1f}, {-0.24f, 0.32f}, {0.24f, 0.32f}, {0.44f, 0.1f}, {0, -0.4f}}; }

void DrawDiamond(IconPicture& pic) {
  const auto gem = [](V p) { return Polygon(p, GemOutline()); };
  pic.Rimmed(gem, Color::FromBytes(95, 211, 255), 0.045f);
  // Facets, each cut by the gem: a light table, a darker right flank, a white glint.
  auto clipped = [gem](std::vector<V> facet) {
    // Copies both shapes, because the returned function outlives this call. Taking the max keeps a
    // facet from spilling over the rim.
    return [gem, facet](V p) { return std::max(gem(p), Polygon(p, facet)); };
  };
  pic.Paint(clipped({{-0.44f, 0.1f}, {0.44f, 0.1f}, {0.24f, 0.32f}, {-0.24f, 0.32f}}), Color::FromBytes(170, 236, 255));
  pic.Paint(clipped({{0.0f, 0.1f}, {0.44f, 0.1f}, {0, -0.4f}}), Color::FromBytes(60, 170, 235));
  // Painted after the dark flank because it covers that flank's left part, from x = 0 to 0.12.
  pic.Paint(clipped({{-0.12f, 0.1f}, {0.12f, 0.1f}, {0, -0.4f}}), Color::FromBytes(120, 222, 255));
  pic.Paint(clipped({{-0.3f, 0.12f}, {-0.16f, 0.12f}, {-0.05f, 0.28f}, {-0.19f, 0.28f}}), Color::white());
}

void DrawCrown(IconPicture& pic) {
  const std::vector<V> body{{-0.36f, -0.26f}, {0.36f, -0.26f}, {0.42f, 0.2f}, {0.18f, 0.0f},
                            {0, 0.28f},       {-0.18f, 0.0f},  {-0.42f, 0.2f}};
  const auto crown = [body](V p) {
    float d = Polygon(p, body);
    // Adds a ball above each of the crown's three points.
    for (V tip : {V{-0.42f, 0.24f}, V{0, 0.33f}, V{0.42f, 0.24f}}) d = std::min(d, Circle(p, tip, 0.065f));
    return d;
  };
  pic.Rimmed(crown, Color::FromBytes(255, 210, 30), 0.045f);
  // The band, a little deeper gold, with a red jewel; a light on the left.
  pic.Paint([crown](V p) { return std::max(crown(p), Box(p, {0, -0.2f}, {0.5f, 0.07f}, 0)); }, Color::FromBytes(240, 170, 20));
  pic.Paint([](V p) { return Circle(p, {0, -0.2f}, 0.05f); }, Color::FromBytes(240, 70, 60));
  // Adding 0.04 pulls the crown's edge inward, so the highlight keeps clear of the rim.
  pic.Paint([crown](V p) { return std::max(crown(p) + 0.04f, Box(p, {-0.24f, 0.0f}, {0.05f, 0.08f}, 0.04f)); },
            Color(1, 1, 1, 0.7f));
}

void DrawIcon(IconPicture& pic, CodeSprites::Icon icon) {
  using I = CodeSprites::Icon;
  const Color white = Color::white();
  switch (icon) {
    case I::Play:
      // Subtracting 0.04 grows the triangle and rounds its corners by the same amount.
      pic.Rimmed([](V p) { return Polygon(p, {{-0.18f, -0.26f}, {0.3f, 0}, {-0.18f, 0.26f}}) - 0.04f; }, white);
      break;
    case I::Video: {
      // A screen with a play triangle cut out of it, the button's colour showing through.
      const auto screen = [](V p) {
        const float box = Box(p, {0, 0}, {0.42f, 0.3f}, 0.08f);
        return std::max(box, -(Polygon(p, {{-0.14f, -0.18f}, {0.22f, 0}, {-0.14f, 0.18f}}) - 0.02f));
      };
      pic.Rimmed(screen, white, 0.04f);
      break;
    }
    case I::Skip:
      pic.Rimmed(
          [](V p) {
            const float a = Polygon(p, {{-0.36f, -0.24f}, {0.0f, 0}, {-0.36f, 0.24f}}) - 0.03f;
            const float b = Polygon(p, {{-0.04f, -0.24f}, {0.32f, 0}, {-0.04f, 0.24f}}) - 0.03f;
            const float bar = Box(p, {0.36f, 0}, {0.04f, 0.26f}, 0.03f);
            return std::min({a, b, bar});
          },
          white);
      break;
    case I::Retry:
      pic.Rimmed(
          [](V p) {
            // A band 0.06 to each side of a circle of radius 0.25.
            const float ring = std::fabs(Len(p) - 0.25f) - 0.06f;
            // Open at the top right; the head at the arc's end points on round into the gap.
            constexpr float kEnd = 0.45f, kStart = 1.5f;
            auto ray = [](float a) { return V{std::cos(a), std::sin(a)} * 0.7f; };
            // Covers the angles from 0.45 to 1.5 radians, about 26 to 86 degrees; its rays of 0.7
            // reach well past the ring, so the cut goes right through.
            const float wedge = Polygon(p, {{0, 0}, ray(kEnd), ray((kEnd + kStart) * 0.5f), ray(kStart)});
            const float arc = std::max(ring, -wedge);
            // `along` is `radial` turned a quarter counterclockwise, the way the angle grows, and
            // so points into the gap. The arrow's base lies across the ring and its tip 0.17 along
            // it.
            const V radial{std::cos(kEnd), std::sin(kEnd)}, along{-radial.y, radial.x};
            const V at = radial * 0.25f;
            const float head = Polygon(p, {at + radial * 0.14f, at + along * 0.17f, at - radial * 0.14f}) - 0.01f;
            return std::min(arc, head);
          },
          white);
      break;
    case I::Settings:
      pic.Rimmed(
          [](V p) {
            float d = Circle(p, {0, 0}, 0.27f);
            for (int k = 0; k < 8; ++k) {
              const float a = kPI * k / 4;
              const V dir{std::cos(a), std::sin(a)};
              // Turns the point into the tooth's own frame, so one box on the x axis serves for
              // all eight teeth, 45 degrees apart.
              const V q{V::Dot(p, dir), V::Dot(p, {-dir.y, dir.x})};
              d = std::min(d, Box(q, {0.3f, 0}, {0.1f, 0.075f}, 0.03f));
            }
            // Cuts the hole last, after the teeth have been joined to the disc.
            return std::max(d, -Circle(p, {0, 0}, 0.11f));
          },
          white);
      break;
    case I::Diamond: DrawDiamond(pic); break;
    case I::Crown: DrawCrown(pic); break;
    case I::Star: {
      const auto star = [](V p) { return Polygon(p, Star({0, -0.03f}, 0.44f, 0.21f, 5)) - 0.025f; };
      pic.Rimmed(star, Color::FromBytes(255, 210, 30), 0.04f);
      // A lighter layer on the right part of the star, from x = -0.02 on, and 0.06 in from its
      // edge.
      pic.Paint([star](V p) { return std::max(star(p) + 0.06f, -p.x - 0.02f); }, Color::FromBytes(255, 232, 120));
      break;
    }
    case I::Gift: {
      const auto box = [](V p) { return std::min(Box(p, {0, -0.1f}, {0.34f, 0.28f}, 0.05f), Box(p, {0, 0.2f}, {0.4f, 0.09f}, 0.04f)); };
      const auto bow = [](V p) { return std::min(Circle(p, {-0.12f, 0.35f}, 0.09f), Circle(p, {0.12f, 0.35f}, 0.09f)); };
      // The captured references are good enough here: painting calls the function at once and does
      // not keep it.
      pic.Rimmed([&](V p) { return std::min(box(p), bow(p)); }, Color::FromBytes(240, 70, 120), 0.045f);
      pic.Paint([&](V p) { return std::max(box(p), std::fabs(p.x) - 0.07f); }, Color::FromBytes(255, 210, 30));
      // The horizontal ribbon runs across the lid, which is centred at y = 0.2.
      pic.Paint([&](V p) { return std::max(box(p), std::fabs(p.y - 0.2f) - 0.05f); }, Color::FromBytes(255, 210, 30));
      pic.Paint(bow, Color::FromBytes(255, 210, 30));
      break;
    }
    case I::Tick:
      // Two round-ended strokes that share the point (-0.06, -0.2), so the corner closes without a
      // notch.
      pic.Rimmed([](V p) { return std::min(Segment(p, {-0.24f, 0.0f}, {-0.06f, -0.2f}, 0.07f), Segment(p, {-0.06f, -0.2f}, {0.28f, 0.22f}, 0.07f)); },
                 white);
      break;
    case I::Dot: pic.Paint([](V p) { return Circle(p, {0, 0}, 0.46f); }, white); break;
    case I::Plus:
      pic.Rimmed([](V p) { return std::min(Box(p, {0, 0}, {0.12f, 0.36f}, 0.06f), Box(p, {0, 0}, {0.36f, 0.12f}, 0.06f)); },
                 Color::FromBytes(60, 200, 110));
      break;
  }
}

}  // namespace

std::shared_ptr<Sprite> CodeSprites::Make(const std::string& name, Color fill, Shape shape) {
  const int n = 64;
  // The key holds all that shapes the pixels, the size included, but not the name, which just
  // labels the result.
  const std::string key = Key("shape", {fill.r, fill.g, fill.b, fill.a, static_cast<float>(shape), static_cast<float>(n)});
  if (auto s = FromBook(key, name)) return s;
  IconPicture pic(n, fill);
  pic.Paint([shape](V u) { return Inside(u, shape); }, fill);
  return IntoBook(key, pic.Finish(name));
}

std::shared_ptr<Sprite> CodeSprites::MakeIcon(const std::string& name, Icon icon, int size) {
  // Drawn once per process: every interface built after the first shares the pixels.
  static std::map<std::pair<Icon, int>, std::shared_ptr<Texture>> drawn;
  // Makes an empty entry on first use. The reference stays valid when the map grows, so the
  // texture found or drawn below lands in the map directly.
  std::shared_ptr<Texture>& tex = drawn[{icon, size}];
  const std::string key = Key("icon", {static_cast<float>(icon), static_cast<float>(size)});
  if (!tex) tex = PictureBook::FindTexture(key);
  if (!tex) {
    IconPicture pic(size, kInk);
    DrawIcon(pic, icon);
    tex = IntoBook(key, pic.Finish(name))->texture;
  }
  // Each call gets a sprite of its own with its own name, over the shared texture.
  auto s = Sprite::Create(tex);
  s->name = name;
  return s;
}

std::shared_ptr<Sprite> CodeSprites::RoundedRect(const std::string& name, int width, int height, float radius,
                                                bool shaded) {
  const std::string key = Key("rounded", {static_cast<float>(width), static_cast<float>(height), radius, shaded ? 1.0f : 0.0f});
  if (auto s = FromBook(key, name)) return s;
  Picture pic(width, height, Color::white());
  const V half{width * 0.5f, height * 0.5f};
  const float h = static_cast<float>(height);
  // `half` serves as centre and half size alike, because this canvas counts pixels from the bottom
  // left corner.
  const auto shape = [half, radius](V p) { return Box(p, half, half, radius); };
  if (!shaded) {
    pic.Paint(shape, Color::white());
    return IntoBook(key, pic.Finish(name));
  }
  // A soft fall of light from the top; the top band lighter still (it reads as the face's bevel).
  pic.Paint(shape, [h](V p) {
    // Brightness runs from 0.86 at the bottom to 1 at the top.
    const float k = 0.86f + 0.14f * (p.y / h);
    return Color(k, k, k, 1);
  });
  // The lighter band starts 5 pixels in from the edge and covers what lies above 62% of the
  // height: above y = 62 in a picture 100 high.
  pic.Paint([&](V p) { return std::max(shape(p) + 5.0f, h * 0.62f - p.y); }, Color(1, 1, 1, 0.35f));
  return IntoBook(key, pic.Finish(name));
}

std::shared_ptr<Sprite> CodeSprites::Badge(const std::string& name, Color fill, int size) {
  static std::map<std::tuple<float, float, float, int>, std::shared_ptr<Texture>> drawn;
  // The fill's alpha is in neither this key nor the book's, because the face is painted opaque
  // whatever its value.
  std::shared_ptr<Texture>& tex = drawn[{fill.r, fill.g, fill.b, size}];
  const std::string key = Key("badge", {fill.r, fill.g, fill.b, static_cast<float>(size)});
  if (!tex) tex = PictureBook::FindTexture(key);
  if (tex) {
    auto s = Sprite::Create(tex);
    s->name = name;
    return s;
  }
  IconPicture pic(size, Color::white());
  pic.Paint([](V p) { return Circle(p, {0, -0.02f}, 0.47f); }, Color(0.12f, 0.14f, 0.25f, 0.35f));
  pic.Paint([](V p) { return Circle(p, {0, 0.01f}, 0.47f); }, Color::white());
  pic.Paint([](V p) { return Circle(p, {0, 0.01f}, 0.39f); }, [fill](V p) {
    // Amounts to 0.82 + 0.18 * (p.y + 0.5), darker at the bottom. The smaller radius leaves a
    // white ring 0.08 wide round the face.
    const float k = 0.82f + 0.3f * (p.y + 0.5f) * 0.6f;
    return Color(std::min(1.0f, fill.r * k), std::min(1.0f, fill.g * k), std::min(1.0f, fill.b * k), 1);
  });
  pic.Paint([](V p) { return std::max(Circle(p, {-0.1f, 0.14f}, 0.2f), Circle(p, {0, 0.01f}, 0.33f)); }, Color(1, 1, 1, 0.22f));
  auto s = IntoBook(key, pic.Finish(name));
  tex = s->texture;
  return s;
}

// Draws afresh on each call, with no key and no stored copy.
std::shared_ptr<Sprite> CodeSprites::AppIcon(int size) {
  IconPicture pic(size, Color::FromBytes(120, 190, 255));
  // The sky gradient to the edges (slightly past them, so no edge pixel is part covered).
  pic.Paint([](V p) { return Box(p, {0, 0}, {0.52f, 0.52f}, 0); }, [](V p) {
    const Color top = Color::FromBytes(120, 190, 255), horizon = Color::FromBytes(240, 250, 255);
    // 0 at the top edge and 1 at the bottom one.
    const float k = Clamp01(0.5f - p.y);
    return Color(top.r + (horizon.r - top.r) * k, top.g + (horizon.g - top.g) * k, top.b + (horizon.b - top.b) * k, 1);
  });
  // A cube seen from above a corner; the swipe's plane cuts its top off, which slides up and right.
  const std::vector<V> outline{{0, 0.26f}, {0.25f, 0.13f}, {0.25f, -0.15f}, {0, -0.29f}, {-0.25f, -0.15f}, {-0.25f, 0.13f}};
  const std::vector<V> top{{0, 0.26f}, {0.25f, 0.13f}, {0, 0.0f}, {-0.25f, 0.13f}};
  const std::vector<V> left{{-0.25f, 0.13f}, {0, 0.0f}, {0, -0.29f}, {-0.25f, -0.15f}};
  const V a{-0.34f, 0.02f}, b{0.34f, 0.12f};
  // Perpendicular to the cut from a to b and pointing up; swapping a and b would exchange the two
  // pieces.
  const V n = V{a.y - b.y, b.x - a.x}.normalized();
  const auto above = [a, n](V p) { return -V::Dot(p - a, n); };  // negative above the cut
  const V slide{0.05f, 0.08f};
  const Color skin = Color::FromBytes(255, 180, 60), light = Color::FromBytes(255, 210, 122),
              shade = Color::FromBytes(224, 140, 40), flesh = Color::FromBytes(255, 233, 184);
  // Draws one side of the cut cube, moved by `offset`. The body goes down in the shade colour
  // first, then the left and top faces over it, so what stays in shade is the right face.
  auto piece = [&](V offset, bool upper) {
    const auto keep = [=](V p) { return upper ? above(p - offset) : -above(p - offset); };
    const auto shape = [=](V p) { return std::max(Polygon(p - offset, outline), keep(p)); };
    pic.Rimmed(shape, shade, 0.03f);
    pic.Paint([=](V p) { return std::max(shape(p), Polygon(p - offset, left)); }, skin);
    pic.Paint([=](V p) { return std::max(shape(p), Polygon(p - offset, top)); }, light);
    // The lower piece shows its cut face: a band of the block's cream inside along the cut.
    if (!upper) pic.Paint([=](V p) { return std::max(shape(p), above(p) - 0.09f); }, flesh);
  };
  // A flat ellipse as ground shadow: y is stretched by 3.2 before the circle test, and dividing
  // the result by 3.2 keeps it from changing faster than the distance moved.
  pic.Paint([](V p) { return Circle(V{p.x, (p.y + 0.3f) * 3.2f}, {0, 0}, 0.3f) / 3.2f; }, Color(0.12f, 0.14f, 0.25f, 0.18f));
  piece({0, 0}, false);
  // After the lower piece, so the lifted top overlaps it.
  piece(slide, true);
  // The swipe's trail past the block, thin where it starts.
  pic.Paint([a, b](V p) {
    const V d = b - a;
    const float t = Clamp01(V::Dot(p - a, d) / V::Dot(d, d));
    // Runs 5% past both ends, and its half width grows from 0.006 at a to 0.024 at b.
    return Segment(p, a + (a - b) * 0.05f, b + (b - a) * 0.05f, 0.006f + 0.018f * t);
  }, Color(1, 1, 1, 0.95f));
  return pic.Finish("AppIcon");
}

std::shared_ptr<Sprite> CodeSprites::HolePicture(const std::string& name, const std::vector<Vector2>& hole, int size) {
  // The picture spans 1.3 gate units: the block (0.95) and the widest holes (1.02) with a margin.
  constexpr float kSpan = 1.3f;
  // The size comes first, then each corner's x and y, so holes that differ in any corner get
  // pictures of their own.
  std::vector<float> numbers{static_cast<float>(size)};
  for (Vector2 p : hole) numbers.insert(numbers.end(), {p.x, p.y});
  std::string key = "hole";
  for (float v : numbers) key += Key("", {v});
  if (auto s = FromBook(key, name)) return s;
  std::vector<V> h;
  // From gate units to picture units: a hole 1.02 wide takes up about 0.78 of the picture. The
  // outline needs at least one point, since Polygon reads the first.
  for (Vector2 p : hole) h.push_back(p * (1 / kSpan));
  const Color wall = Color::FromBytes(90, 168, 240), rim = Color::FromBytes(63, 134, 208);
  const Color sky = Color::FromBytes(240, 250, 255);
  IconPicture pic(size, wall);
  pic.Paint([](V p) { return Box(p, {0, 0}, {0.48f, 0.48f}, 0.08f); }, kInk);
  pic.Paint([](V p) { return Box(p, {0, 0}, {0.45f, 0.45f}, 0.06f); }, wall);
  // The hole grown by 0.035 in the rim colour; the sky painted over it next leaves just a border
  // of that width.
  pic.Paint([&](V p) { return Polygon(p, h) - 0.035f; }, rim);
  pic.Paint([&](V p) { return Polygon(p, h); }, sky);
  const float block = 0.475f / kSpan;
  pic.Paint([block](V p) { return std::fabs(Box(p, {0, 0}, {block, block}, 0)) - 0.008f; }, Color(kInk.r, kInk.g, kInk.b, 0.55f));
  return IntoBook(key, pic.Finish(name));
}

std::shared_ptr<Sprite> CodeSprites::SignBadge(const std::string& name, bool fits, int size) {
  // The sign is part of the key, so tick and cross are kept apart at the same size.
  const std::string key = Key("sign", {fits ? 1.0f : 0.0f, static_cast<float>(size)});
  if (auto s = FromBook(key, name)) return s;
  IconPicture pic(size, Color::white());
  // Shadow, dark plate and light face, back to front; the face is 0.04 smaller on each side, which
  // leaves the dark border.
  pic.Paint([](V p) { return Box(p, {0, -0.02f}, {0.46f, 0.46f}, 0.12f); }, Color(kInk.r, kInk.g, kInk.b, 0.35f));
  pic.Paint([](V p) { return Box(p, {0, 0.01f}, {0.46f, 0.46f}, 0.12f); }, kInk);
  pic.Paint([](V p) { return Box(p, {0, 0.01f}, {0.42f, 0.42f}, 0.1f); }, Color::FromBytes(247, 247, 247));
  if (fits) {
    const Color green = Color::FromBytes(43, 196, 107);
    pic.Paint([](V p) { return std::min(Segment(p, {-0.24f, 0.02f}, {-0.08f, -0.18f}, 0.075f),
                                        Segment(p, {-0.08f, -0.18f}, {0.25f, 0.22f}, 0.075f)); },
              green);
  } else {
    const Color red = Color::FromBytes(240, 70, 60);
    pic.Paint([](V p) { return std::min(Segment(p, {-0.2f, -0.2f}, {0.2f, 0.2f}, 0.075f),
                                        Segment(p, {-0.2f, 0.2f}, {0.2f, -0.2f}, 0.075f)); },
              red);
  }
  return IntoBook(key, pic.Finish(name));
}

}  // namespace cm
