/*
 * Looks up, lists and destroys templates registered by path; one that is no longer alive loads as
 * null, yet Paths still lists it until Clear.
 */
#include "platform/core/TemplateStore.h"

namespace cm {

SceneObject* TemplateStore::Load(const std::string& path) const {
  auto it = byPath_.find(path);
  return it != byPath_.end() && it->second->alive() ? it->second : nullptr;
}

std::vector<std::string> TemplateStore::Paths() const {
  std::vector<std::string> r;
  for (auto& [p, t] : byPath_) r.push_back(p);
  return r;
}

void TemplateStore::Clear() {
  for (auto& [p, t] : byPath_)
    if (t->alive()) scene_.DestroyImmediate(t);
  byPath_.clear();
}

}  // namespace cm
