// PictureBook: textures drawn once, kept by key in one file. The browser build reads a book
// written at build time (carvemoor-bake) instead of drawing the interface's costliest pictures
// at start-up. Whatever is not in the book is drawn as before, so a missing or stale book
// changes nothing but the time.
//
// The file: "CMPB1\n", then per page its key (u16 length, bytes), width, height and channels
// (u32 each; 1 is a white texture's alpha, 4 is RGBA), the byte count (u32) and the bytes, the
// planes one after the other (they compress better so).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace cm {

class PictureBook {
 public:
  /// Reads the book at `path` in place of the one held; false with `error` naming the file and
  /// the fault when it cannot (the book is then empty).
  static bool Load(const std::string& path, std::string* error = nullptr);
  /// Writes every page held (atomically).
  static bool Save(const std::string& path, std::string* error = nullptr);
  static void Clear();
  static size_t pageCount() { return pages().size(); }

  /// While recording, KeepTexture adds its page, so a run of the game fills a book.
  static void SetRecording(bool on) { recording_ = on; }
  static bool recording() { return recording_; }

  /// A new texture with the pixels kept under `key`, or null when the book has none.
  static std::shared_ptr<Texture> FindTexture(const std::string& key);
  /// Records `texture` under `key` when recording; returns it either way.
  static const std::shared_ptr<Texture>& KeepTexture(const std::string& key, const std::shared_ptr<Texture>& texture);
  /// Takes out every page whose key starts with `prefix`.
  static void Drop(const std::string& prefix);
  /// Textures found in the book, and asked for but not there (then drawn), since Load.
  static int found() { return found_; }
  static int missed() { return missed_; }

 private:
  struct Page {
    int width = 0, height = 0, channels = 0;
    size_t at = 0;  // in store(): plane after plane
    size_t size() const { return static_cast<size_t>(width) * height * channels; }
  };
  static std::map<std::string, Page>& pages();
  /// The file as read, and the pages recorded after it.
  static std::vector<uint8_t>& store();
  static inline bool recording_ = false;
  static inline int found_ = 0, missed_ = 0;
};

}  // namespace cm
