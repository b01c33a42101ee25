// TemplateStore: template objects kept outside the live scene, keyed by resource path
// ("Portals/Gate3", "3dEl/Straight", ...). Templates get no lifecycle calls and are never
// found by find-by-tag; copy them into the scene with SceneObject::CopyTemplate.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Scene.h"

namespace cm {

class TemplateStore {
 public:
  TemplateStore() : scene_(false) {}
  /// The scene templates are built in.
  Scene& scene() { return scene_; }
  SceneObject* Create(const std::string& name, Transform* parent = nullptr) { return scene_.Create(name, parent); }
  void Register(const std::string& path, SceneObject* t) { byPath_[path] = t; }
  /// The template at `path`, or null.
  SceneObject* Load(const std::string& path) const;
  std::vector<std::string> Paths() const;
  void Clear();

 private:
  Scene scene_;
  std::map<std::string, SceneObject*> byPath_;
};

}  // namespace cm
