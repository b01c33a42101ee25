// HandSprite: the tutorial's pointing hand, drawn in code: a white glove with a dark outline and
// a soft shadow, the index finger up. Its fingertip is at `kTip` of the picture. Also the dots
// of the trail it leaves along the swipe.
#pragma once

#include <memory>

#include "platform/math/math.h"
#include "platform/render/Sprite.h"

namespace cm {

class HandSprite {
 public:
  /// Where the fingertip is, as a fraction of the picture (x right, y up): the pivot that puts
  /// the tip on the point it shows.
  static constexpr Vector2 kTip{0.36f, 0.95f};
  /// A `size` x `size` picture.
  static std::shared_ptr<Sprite> Make(int size = 160);
  /// A dot of the swipe's trail: white with a dark rim, `size` x `size`.
  static std::shared_ptr<Sprite> Dot(int size = 48);
  /// The ring a press spreads: white with dark rims, `size` x `size`.
  static std::shared_ptr<Sprite> Ring(int size = 128);
};

}  // namespace cm
