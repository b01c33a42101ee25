// GlTextureCache: GPU copies of textures (pictures, sprites, the font atlas), cached by texture
// and uploaded again when its version moves; a 1x1 white texture stands for "no texture".
// Needs a current GL context for its whole life.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace cm {

class Texture;

class GlTextureCache {
 public:
  GlTextureCache();
  ~GlTextureCache();
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  /// The GL name of `tex`, uploaded if new or changed; the white texture for a null or empty one.
  unsigned Id(const std::shared_ptr<Texture>& tex);
  unsigned white() const { return white_; }
  /// Frees the copies of textures that no longer exist.
  void Sweep();

 private:
  struct Entry {
    std::weak_ptr<Texture> texture;
    uint64_t version = ~0ull;
    unsigned id = 0;
  };
  std::unordered_map<const Texture*, Entry> entries_;
  unsigned white_ = 0;
};

}  // namespace cm
