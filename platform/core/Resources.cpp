#include "platform/core/Resources.h"

#include <cstdlib>

#include "platform/core/Storage.h"

#ifndef CARVEMOOR_RESOURCE_DIR
#define CARVEMOOR_RESOURCE_DIR "resources"
#endif

namespace cm {

const std::string& Resources::root() {
  if (root_.empty()) {
    const char* env = std::getenv("CARVEMOOR_RESOURCES");
    root_ = (env && *env) ? env : CARVEMOOR_RESOURCE_DIR;
  }
  return root_;
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
  // Resource paths are ours, but keep them inside the folder all the same.
  if (path.empty() || path.find("..") != std::string::npos || path[0] == '/') return std::nullopt;
  std::string error;
  return Storage::ReadAllText(root() + "/" + path + ".txt", &error);
}

}  // namespace cm
