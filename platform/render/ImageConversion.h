// ImageConversion: PNG encoding and decoding of textures (stb_image_write / stb_image).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace cm {

class ImageConversion {
 public:
  /// PNG bytes of the texture, top row first as PNG wants (textures are stored bottom-up).
  static std::vector<uint8_t> EncodeToPNG(const Texture& tex);
  /// Decodes PNG (or any stb_image format) bytes; null with `error` set when they are not an image.
  static std::shared_ptr<Texture> DecodePNG(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
};

}  // namespace cm
