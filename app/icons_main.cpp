// carvemoor-icons DIR: writes the app's icons (the page's favicon, its install and touch icons)
// into DIR as PNG files, drawn by the game's own code.
#include <cstdio>
#include <string>

#include "content/CodeSprites.h"
#include "platform/core/Storage.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture.h"

using namespace cm;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: carvemoor-icons DIR\n");
    return 2;
  }
  const struct {
    const char* name;
    int size;
  } icons[] = {{"icon-192.png", 192}, {"icon-512.png", 512}, {"apple-touch-icon.png", 180}, {"favicon-32.png", 32}};
  for (const auto& icon : icons) {
    const std::string path = Storage::Combine(argv[1], icon.name);
    std::string error;
    if (!Storage::WriteAllBytes(path, ImageConversion::EncodeToPNG(*CodeSprites::AppIcon(icon.size)->texture), &error)) {
      std::fprintf(stderr, "carvemoor-icons: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
