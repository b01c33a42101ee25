/*
 * Converts textures to PNG bytes and back through the stb libraries, with four 8-bit channels per
 * pixel in both directions. Texture rows run bottom to top and PNG rows top to bottom, so each
 * direction reverses the row order. A texture without area encodes to an empty vector, while
 * undecodable bytes give a null texture and, if the caller passed error, a reason.
 */
#include "platform/render/ImageConversion.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstring>

namespace cm {

namespace {
// Appends instead of assigning, so the result is right however many pieces the writer delivers.
void Append(void* ctx, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(ctx);
  auto* p = static_cast<uint8_t*>(data);
  out->insert(out->end(), p, p + size);
}
}  // namespace

std::vector<uint8_t> ImageConversion::EncodeToPNG(const Texture& tex) {
  std::vector<uint8_t> out;
  const int w = tex.width(), h = tex.height();
  if (w <= 0 || h <= 0) return out;
  // Flip: PNG rows run top to bottom.
  std::vector<uint8_t> flipped(static_cast<size_t>(w) * h * 4);
  const auto& px = tex.pixels();
  for (int y = 0; y < h; ++y)
    std::memcpy(&flipped[static_cast<size_t>(h - 1 - y) * w * 4], &px[static_cast<size_t>(y) * w * 4],
                static_cast<size_t>(w) * 4);
  stbi_write_png_to_func(Append, &out, w, h, 4, flipped.data(), w * 4);
  return out;
}

std::shared_ptr<Texture> ImageConversion::DecodePNG(const std::vector<uint8_t>& bytes, std::string* error) {
  int w = 0, h = 0, n = 0;
  // The decoder takes its length as an int, so larger buffers are refused before the cast below
  // could overflow.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
    if (error) *error = "not a PNG image: empty or too large";
    return nullptr;
  }
  // The final 4 requests RGBA output whatever channels the file has, which the w * 4 row size
  // below relies on.
  unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &n, 4);
  if (!data) {
    if (error) *error = std::string("not a PNG image: ") + stbi_failure_reason();
    return nullptr;
  }
  auto tex = Texture::Create(w, h);
  auto& px = tex->pixels();
  // With h = 3, image row 0 goes to texture row 2.
  for (int y = 0; y < h; ++y)
    std::memcpy(&px[static_cast<size_t>(h - 1 - y) * w * 4], data + static_cast<size_t>(y) * w * 4,
                static_cast<size_t>(w) * 4);
  stbi_image_free(data);
  tex->Apply();
  return tex;
}

}  // namespace cm
