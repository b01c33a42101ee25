// RenderTarget: an off-screen colour target a camera can draw into. The GL backend keeps the
// frame buffer; ReadPixels copies what was drawn into a Texture (rows bottom-up).
#pragma once

#include <functional>
#include <memory>

#include "platform/render/Texture.h"

namespace cm {

class RenderTarget {
 public:
  RenderTarget(int width, int height) : width_(width), height_(height) {}
  int width() const { return width_; }
  int height() const { return height_; }

  /// The last frame drawn into this target, or a blank texture when headless.
  std::shared_ptr<Texture> ReadPixels() const {
    if (reader_) return reader_(*this);
    return Texture::Create(width_, height_, Color::clear());
  }
  /// Installed by the renderer that owns the GPU side.
  static inline std::function<std::shared_ptr<Texture>(const RenderTarget&)> reader_;

 private:
  int width_, height_;
};

}  // namespace cm
