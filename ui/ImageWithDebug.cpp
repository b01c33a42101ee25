/*
 * The base image's own enable and disable handling runs before each message is logged.
 */
#include "ui/ImageWithDebug.h"

#include <string>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace cm {

int ImageWithDebug::ParentIndex() const {
  Transform* parent = transform()->parent();
  // An image without a parent reports 0, so that value alone does not prove a parent exists.
  return parent ? parent->GetSiblingIndex() : 0;
}

void ImageWithDebug::OnEnable() {
  Image::OnEnable();
  Log::Info("Enabled " + std::to_string(ParentIndex()));
}

void ImageWithDebug::OnDisable() {
  Image::OnDisable();
  Log::Info("Disabled " + std::to_string(ParentIndex()));
}

}  // namespace cm
