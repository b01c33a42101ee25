// Screen: the size of the drawing surface in pixels. The window backend sets it; headless runs
// keep the portrait default of 1080x1920.
#pragma once

namespace cm {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void SetSize(int w, int h);

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
};

}  // namespace cm
