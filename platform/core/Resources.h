// Resources: text files loaded by resource path from the resources/ folder, and textures made in
// code and registered under a resource path ("Editor/V").
// "Editor/LevelPath" reads resources/Editor/LevelPath.txt. Templates by path: TemplateStore.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace cm {

class Texture;

class Resources {
 public:
  /// The folder resource paths are relative to.
  static void SetRoot(const std::string& dir) { root_ = dir; }
  static const std::string& root();
  /// The text of `path` + ".txt", or nothing when there is no such resource.
  static std::optional<std::string> LoadText(const std::string& path);

  /// Registers a texture under a resource path (replacing one registered before).
  static void AddTexture(const std::string& path, std::shared_ptr<Texture> texture) { textures_[path] = std::move(texture); }
  /// The texture registered under `path`, or null.
  static std::shared_ptr<Texture> LoadTexture(const std::string& path) {
    auto it = textures_.find(path);
    return it == textures_.end() ? nullptr : it->second;
  }

 private:
  static inline std::string root_;
  static inline std::map<std::string, std::shared_ptr<Texture>> textures_;
};

}  // namespace cm
