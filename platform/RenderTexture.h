// RenderTexture: an off-screen colour target a camera can draw into. The GL backend keeps the
// frame buffer; ReadPixels copies what was drawn into a Texture2D (rows bottom-up).
#pragma once

#include <functional>
#include <memory>

#include "platform/Texture2D.h"

namespace cm {

class RenderTexture {
 public:
  RenderTexture(int width, int height) : width_(width), height_(height) {}
  int width() const { return width_; }
  int height() const { return height_; }

  /// The last frame drawn into this target, or a blank texture when headless.
  std::shared_ptr<Texture2D> ReadPixels() const {
    if (reader_) return reader_(*this);
    return Texture2D::Create(width_, height_, Color::clear());
  }
  /// Installed by the renderer that owns the GPU side.
  static inline std::function<std::shared_ptr<Texture2D>(const RenderTexture&)> reader_;

 private:
  int width_, height_;
};

}  // namespace cm
