/*
 * Clamps each side to at least 1: SetSize(0, -5) stores 1x1.
 */
#include "platform/core/Screen.h"

#include <algorithm>

namespace cm {

void Screen::SetSize(int w, int h) {
  width_ = std::max(1, w);
  height_ = std::max(1, h);
}

}  // namespace cm
