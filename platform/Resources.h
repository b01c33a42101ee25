// Resources: text files loaded by resource path from the resources/ folder.
// "Editor/LevelPath" reads resources/Editor/LevelPath.txt. Templates by path: TemplateStore.
#pragma once

#include <optional>
#include <string>

namespace cm {

class Resources {
 public:
  /// The folder resource paths are relative to.
  static void SetRoot(const std::string& dir) { root_ = dir; }
  static const std::string& root();
  /// The text of `path` + ".txt", or nothing when there is no such resource.
  static std::optional<std::string> LoadText(const std::string& path);

 private:
  static inline std::string root_;
};

}  // namespace cm
