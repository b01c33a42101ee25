// CodeSprites: the interface's pictures, one colour inside a shape mask drawn in code.
#pragma once

#include <memory>
#include <string>

#include "platform/Sprite.h"
#include "platform/math.h"

namespace cm {

class CodeSprites {
 public:
  enum Shape { kSquare = 0, kDisc = 1, kDiamond = 2, kPlus = 3, kCrown = 4, kStar = 5, kVideo = 6 };

  /// A 32 x 32 sprite named `name`: `fill` inside the shape, clear outside it.
  static std::shared_ptr<Sprite> Make(const std::string& name, Color fill, Shape shape = kSquare);
};

}  // namespace cm
