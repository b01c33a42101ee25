// Ink: the pixels of a box near a colour in a read-back frame, and their extent.
#pragma once
#include <algorithm>
#include <memory>

#include "platform/render/Texture.h"
#include "tests/e2e/WindowGame.h"

namespace cm::test {

struct Ink {
  int count = 0;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  Vector2 centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
};
// The pixels of `box` within `tolerance` of `colour`, and their extent.
inline Ink FindInk(const std::shared_ptr<Texture>& shot, Rect box, Color colour, float tolerance) {
  Ink ink;
  for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(kH, static_cast<int>(box.y + box.height)); ++y)
    for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(kW, static_cast<int>(box.x + box.width)); ++x)
      if (Distance(shot->GetPixel(x, y), colour) < tolerance) {
        ++ink.count;
        ink.minX = std::min(ink.minX, static_cast<float>(x));
        ink.maxX = std::max(ink.maxX, static_cast<float>(x));
        ink.minY = std::min(ink.minY, static_cast<float>(y));
        ink.maxY = std::max(ink.maxY, static_cast<float>(y));
      }
  return ink;
}

}  // namespace cm::test
