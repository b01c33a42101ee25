/*
 * Keeps colours as four bytes per pixel in one row-after-row array, converting to and from float
 * colours on access. Writes here leave the version alone, so a caller ends a batch of them with
 * Apply().
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace cm {

namespace {
// Clamps first, then rounds to nearest: 0.5 gives 127.5 and so 128.
uint8_t ToByte(float f) { return static_cast<uint8_t>(std::lround(Scalar::Clamp01(f) * 255.0f)); }
}  // namespace

Texture::Texture(int width, int height, Color fill) : width_(width), height_(height) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("Texture: size " + std::to_string(width) + "x" + std::to_string(height) +
                                " is not positive");
  pixels_.resize(static_cast<size_t>(width) * height * 4);
  Fill(fill);
}

Color Texture::GetPixel(int x, int y) const {
  x = Scalar::Clamp(x, 0, width_ - 1);
  y = Scalar::Clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return Color::FromBytes(p[0], p[1], p[2], p[3]);
}

void Texture::SetPixel(int x, int y, Color c) {
  // Writes outside the texture are dropped, whereas GetPixel clamps them to the edge.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

Color Texture::GetPixelBilinear(float u, float v) const {
  // Texel centres lie at half steps: width 4 and u = 0.5 give fx = 1.5, an equal blend of columns
  // 1 and 2.
  float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - x0, ty = fy - y0;
  Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
  Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
  return Color::Lerp(a, b, ty);
}

void Texture::Fill(Color c) {
  uint8_t b[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(b, b + 4, &pixels_[i]);
}

}  // namespace cm
