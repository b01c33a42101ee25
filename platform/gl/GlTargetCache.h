// GlTargetCache: the frame buffers behind render textures (a colour texture and a depth buffer
// each), made on first use and made again when the texture's size changes. Needs a current GL
// context for its whole life.
#pragma once

#include <memory>
#include <unordered_map>

namespace cm {

class RenderTarget;

class GlTargetCache {
 public:
  struct Entry {
    std::weak_ptr<RenderTarget> target;
    unsigned fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };

  GlTargetCache() = default;
  ~GlTargetCache();
  GlTargetCache(const GlTargetCache&) = delete;
  GlTargetCache& operator=(const GlTargetCache&) = delete;

  /// The frame buffer of `rt`, made (again) as needed.
  const Entry& Target(const std::shared_ptr<RenderTarget>& rt);
  /// The frame buffer already made for `rt`, or null.
  const Entry* Find(const RenderTarget& rt) const;

 private:
  std::unordered_map<const RenderTarget*, Entry> entries_;
};

}  // namespace cm
