/*
 * Keeps the fixed table of block looks and turns an entry into one of two things: parameters on
 * the block's materials, or a small picture computed pixel by pixel. Both start from the same
 * colours, pattern number and scale, so a change to a pattern's formula here has to be matched in
 * the shader that reads those parameters. The picture takes a slice through the solid pattern at
 * the block's front face, asks for the share of the second colour at each pixel, and adds shading
 * and a soft rounded edge.
 */
#include "content/BlockSkins.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Texture.h"

namespace cm {

namespace {
Color B(int r, int g, int b) { return Color::FromBytes(r, g, b); }

// Stays in [0, 1) for negative input too: -0.25 gives 0.75. The patterns therefore repeat across
// the origin instead of mirroring there.
float Fract(float x) { return x - std::floor(x); }
// Eases from 0 at `a` to 1 at `b`. The two must differ, since their difference is the divisor.
float Smooth(float a, float b, float x) {
  const float t = Scalar::Clamp01((x - a) / (b - a));
  return t * t * (3 - 2 * t);
}
}  // namespace

const std::vector<BlockSkin>& BlockSkins::All() {
  using P = BlockSkin::Pattern;
  // Built on the first call and kept for the whole run, so references into it stay valid. The
  // first entry doubles as the fallback of Named.
  static const std::vector<BlockSkin> skins = {
      {"classic", "CLASSIC", 0, B(255, 180, 60), B(255, 180, 60), B(255, 233, 184), B(255, 233, 184), P::Plain, 1, 0.35f},
      {"bubblegum", "BUBBLEGUM", 150, B(255, 143, 200), B(255, 210, 235), B(255, 226, 242), B(255, 190, 225), P::Dots, 4, 0.45f},
      {"candy", "CANDY", 400, B(255, 248, 245), B(240, 70, 60), B(255, 240, 240), B(245, 120, 110), P::Stripes, 3, 0.5f},
      {"wood", "WOOD", 800, B(204, 140, 80), B(150, 92, 48), B(232, 190, 140), B(190, 130, 80), P::Wood, 5, 0.15f},
      {"marble", "MARBLE", 1300, B(244, 241, 236), B(128, 130, 150), B(236, 232, 226), B(150, 150, 168), P::Marble, 3, 0.6f},
      {"mint", "MINT CHECKS", 2000, B(110, 220, 190), B(240, 255, 250), B(222, 255, 244), B(150, 230, 205), P::Checks, 3, 0.35f},
      {"neon", "NEON", 3000, B(40, 46, 86), B(95, 245, 255), B(52, 58, 104), B(255, 90, 220), P::Neon, 3, 0.3f},
      {"lava", "LAVA", 4200, B(70, 40, 52), B(255, 120, 40), B(255, 190, 90), B(255, 90, 30), P::Marble, 4, 0.25f},
      {"gold", "GOLD", 6000, B(255, 205, 40), B(255, 235, 140), B(255, 243, 190), B(255, 220, 110), P::Stripes, 8, 0.9f},
  };
  return skins;
}

const BlockSkin& BlockSkins::Named(const std::string& name) {
  for (const BlockSkin& s : All())
    if (s.name == name) return s;
  return All().front();
}

// `outside` is required, while `back` and `inside` may be null and are then left alone. The
// pattern goes over as its enum number, so renumbering the enum changes what the shader draws.
void BlockSkins::Paint(const BlockSkin& skin, Material& outside, Material* back, Material* inside) {
  auto paint = [&](Material& m, Color a, Color b) {
    m.setColor(a);
    m.SetColor("_Color2", b);
    m.SetFloat("_Pattern", static_cast<float>(skin.pattern));
    m.SetFloat("_PatternScale", skin.scale);
    m.SetFloat("_Specular", skin.specular);
  };
  paint(outside, skin.outside, skin.outside2);
  // The score slab: a deeper tone of the block, so the block still reads as one piece.
  auto deeper = [](Color c) { return Color(c.r * 0.94f, c.g * 0.9f, c.b * 0.85f, c.a); };
  if (back) paint(*back, deeper(skin.outside), deeper(skin.outside2));
  if (inside) paint(*inside, skin.inside, skin.inside2);
}

float BlockSkins::Share(const BlockSkin& skin, Vector3 p, float& line) {
  line = 0;
  const Vector3 q = p * skin.scale;
  switch (skin.pattern) {
    case BlockSkin::Stripes: return Fract(q.x + q.y + q.z) >= 0.5f ? 1.0f : 0.0f;
    case BlockSkin::Wood: {
      const float r = std::sqrt(q.y * q.y + q.z * q.z) + 0.12f * std::sin(q.x * 2.5f + q.y * 1.7f);
      // The ring rises over 0.35 to 0.65 and is back at 0 by 1.0, so there is no hard step where
      // Fract jumps from 1 to 0.
      return Smooth(0.35f, 0.65f, Fract(r)) * (1 - Smooth(0.75f, 1.0f, Fract(r)));
    }
    case BlockSkin::Marble: {
      const float v = std::sin(q.x * 1.3f + q.y * 2.1f + 1.8f * std::sin(q.z * 1.7f + q.x * 0.9f) + 0.9f * std::sin(q.y * 3.1f));
      // A vein lies where the warped sine crosses zero: full colour at 0, gone once |v| reaches
      // 0.18.
      return 1 - Smooth(0.0f, 0.18f, std::fabs(v));
    }
    case BlockSkin::Checks:
      // Compared with 0 and not with 1, because fmod keeps the sign: a floor sum of -1 gives -1,
      // which is an odd cell as well.
      return std::fmod(std::floor(q.x) + std::floor(q.y) + std::floor(q.z), 2.0f) != 0 ? 1.0f : 0.0f;
    case BlockSkin::Neon: {
      const float fx = std::fabs(Fract(q.x) - 0.5f), fy = std::fabs(Fract(q.y) - 0.5f), fz = std::fabs(Fract(q.z) - 0.5f);
      // Distance to the nearest wall of the pattern cell. The scale should be odd: at 3 a block
      // face sits at 1.5, mid-cell, and shows a grid, while at 4 it would sit at 2, on a wall, and
      // glow all over.
      const float d = 0.5f - std::max({fx, fy, fz});
      line = 1 - Smooth(0.02f, 0.07f, d);
      return line;
    }
    case BlockSkin::Dots: {
      const float dx = Fract(q.x) - 0.5f, dy = Fract(q.y) - 0.5f, dz = Fract(q.z) - 0.5f;
      // Rods along the three axes through each cell's middle, seen end-on as dots. This wants an
      // even scale: at 4 a face sits on a cell wall, 0.5 from the rods lying along it, so just the
      // ends show.
      const float d = std::min({std::hypot(dy, dz), std::hypot(dx, dz), std::hypot(dx, dy)});
      return d < 0.28f ? 1.0f : 0.0f;
    }
    case BlockSkin::Plain: break;
  }
  return 0;
}

std::shared_ptr<Sprite> BlockSkins::Swatch(const BlockSkin& skin, int size) {
  auto tex = Texture::Create(size, size, Color::clear());
  const float radius = size * 0.16f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // A rounded square, a little lighter at its top as the block is under the key light.
      const float cx = std::clamp(x + 0.5f, radius, size - radius), cy = std::clamp(y + 0.5f, radius, size - radius);
      // Distance from the pixel to the nearest point of the inner square, less the radius:
      // negative inside, 0 on the rounded edge, where the cover is one half.
      const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius;
      const float cover = Scalar::Clamp01(0.5f - d);
      if (cover <= 0) continue;
      // The block's face toward the camera: mesh x = 0.5, y up, z across.
      const Vector3 p(0.5f, (y + 0.5f) / size - 0.5f, (x + 0.5f) / size - 0.5f);
      float line = 0;
      // Share also fills `line`, so this has to run before the next step mixes in the glow.
      Color c = Color::Lerp(skin.outside, skin.outside2, Share(skin, p, line));
      c = Color::Lerp(c, Color::white(), line * 0.5f);
      // Runs from about 0.85 at the bottom to 1.05 at the top, hence the cap at 1 for each channel
      // below.
      const float light = 0.85f + 0.2f * (y + 0.5f) / size;
      tex->SetPixel(x, y, Color(std::min(1.0f, c.r * light), std::min(1.0f, c.g * light), std::min(1.0f, c.b * light), cover));
    }
  tex->Apply();
  auto sprite = Sprite::Create(tex);
  sprite->name = "skin_" + skin.name;
  return sprite;
}

}  // namespace cm
