/*
 * Gives each render target a frame buffer, found by the target's address. Drawing asks Target,
 * which builds what is lacking; reading back asks Find, which only looks. Entries hold weak
 * pointers, so the cache keeps no target alive.
 */
#include "platform/gl/GlTargetCache.h"

#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/render/RenderTarget.h"

namespace cm {

namespace {
// Leaves the old names in the entry, so the caller must overwrite or drop it.
void Free(GlTargetCache::Entry& g) {
  glDeleteFramebuffers(1, &g.fbo);
  glDeleteTextures(1, &g.color);
  glDeleteRenderbuffers(1, &g.depth);
}
}  // namespace

GlTargetCache::~GlTargetCache() {
  for (auto& [k, t] : entries_) Free(t);
}

const GlTargetCache::Entry* GlTargetCache::Find(const RenderTarget& rt) const {
  auto it = entries_.find(&rt);
  return it == entries_.end() ? nullptr : &it->second;
}

const GlTargetCache::Entry& GlTargetCache::Target(const std::shared_ptr<RenderTarget>& rt) {
  Entry& g = entries_[rt.get()];
  // The pointer check catches a new target at a freed one's address.
  if (g.target.lock() != rt || g.width != rt->width() || g.height != rt->height()) {
    if (g.fbo) Free(g);
    g.target = rt;
    g.width = rt->width();
    g.height = rt->height();
    glGenFramebuffers(1, &g.fbo);
    glGenTextures(1, &g.color);
    glBindTexture(GL_TEXTURE_2D, g.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default filter expects mipmaps; with only level 0 the texture would be unusable for
    // sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glGenRenderbuffers(1, &g.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g.width, g.height);
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("render texture is incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }
  return g;
}

}  // namespace cm
