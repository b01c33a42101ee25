// Texture: an RGBA8 pixel array made in code (rows bottom-up, as the GL backend uploads them).
// Apply() bumps the version so a renderer knows to upload the pixels again.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace cm {

class Texture {
 public:
  Texture(int width, int height, Color fill = Color::white());
  static std::shared_ptr<Texture> Create(int width, int height, Color fill = Color::white()) {
    return std::make_shared<Texture>(width, height, fill);
  }

  std::string name;

  int width() const { return width_; }
  int height() const { return height_; }
  /// Out-of-range coordinates are clamped to the edge.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  /// Bilinear sample at normalised coordinates (u, v) in [0, 1].
  Color GetPixelBilinear(float u, float v) const;
  void Fill(Color c);
  /// width*height*4 bytes, RGBA, row 0 at the bottom.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& pixels() { return pixels_; }
  void Apply() { ++version_; }
  uint64_t version() const { return version_; }

 private:
  int width_, height_;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

}  // namespace cm
