/*
 * Maps textures to GL names and uploads their pixels only when needed. Id does the work during
 * drawing, comparing the stored version with the texture's own, while Sweep, called now and then,
 * removes entries whose texture has died.
 */
#include "platform/gl/GlTextureCache.h"

#include <epoxy/gl.h>

#include "platform/render/Texture.h"

namespace cm {

GlTextureCache::GlTextureCache() {
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

GlTextureCache::~GlTextureCache() {
  for (auto& [k, t] : entries_) glDeleteTextures(1, &t.id);
  if (white_) glDeleteTextures(1, &white_);
}

unsigned GlTextureCache::Id(const std::shared_ptr<Texture>& tex) {
  if (!tex || tex->width() <= 0 || tex->height() <= 0) return white_;
  Entry& g = entries_[tex.get()];
  if (g.texture.lock() != tex) {  // new texture, or a new one at a freed one's address
    g.texture = tex;
    // Forces the upload below; a GL name left by the former texture is reused.
    g.version = ~0ull;
  }
  if (!g.id) glGenTextures(1, &g.id);
  if (g.version != tex->version()) {
    glBindTexture(GL_TEXTURE_2D, g.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, tex->width(), tex->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 tex->pixels().data());
    // No mipmaps are uploaded, so the filter must not ask for them.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.version = tex->version();
  }
  return g.id;
}

void GlTextureCache::Sweep() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.texture.expired()) {
      glDeleteTextures(1, &it->second.id);
      // Erasing invalidates the iterator, so the loop goes on from the one returned.
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace cm
