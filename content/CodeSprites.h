// CodeSprites: the interface's pictures drawn in code.
//
// Every shape is a signed distance to its edge, so a pixel's coverage comes from its distance (a
// one-pixel ramp across the edge): edges are smooth at any size. Pictures are layers painted one
// over the other: a dark rim, then the body, then its lights and facets.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/Sprite.h"

namespace cm {

class CodeSprites {
 public:
  enum Shape { kSquare = 0, kDisc = 1, kDiamond = 2, kPlus = 3, kCrown = 4, kStar = 5, kVideo = 6 };
  /// Icons in their own colours: white symbols for buttons (play, video, skip, retry, settings),
  /// the diamond, the crown, the star, the gift, a green plus, and the gate strip's marks.
  enum class Icon { Play, Video, Skip, Retry, Settings, Diamond, Crown, Star, Gift, Tick, Dot, Plus };

  /// A 64 x 64 sprite named `name`: `fill` inside the shape, clear outside it.
  static std::shared_ptr<Sprite> Make(const std::string& name, Color fill, Shape shape = kSquare);
  /// A `size` x `size` icon.
  static std::shared_ptr<Sprite> MakeIcon(const std::string& name, Icon icon, int size = 96);
  /// A white rounded rectangle of `width` x `height` pixels with corners of `radius`, a little
  /// darker toward its bottom and with a light band along its top, to be tinted by an image's
  /// colour (flat white when not `shaded`). The same sprite tinted dark is the button's shadow.
  static std::shared_ptr<Sprite> RoundedRect(const std::string& name, int width, int height, float radius,
                                             bool shaded = true);
  /// A round badge of the level map: `fill` shaded toward the bottom inside a white ring.
  static std::shared_ptr<Sprite> Badge(const std::string& name, Color fill, int size = 96);
  /// The app's icon, `size` x `size`: the block cut by a swipe, its top sliding off, on the sky.
  /// Opaque to every edge, the picture inside the middle circle of 0.4 of the size (what a
  /// launcher's round or squircle mask keeps).
  static std::shared_ptr<Sprite> AppIcon(int size);
  /// The picture of a gate's hole for the next-gate card: a `size` x `size` square of the wall's
  /// blue with `hole` (gate cross-section units, the uncut block the square of side 0.95 round the
  /// origin) cut out in the sky's pale colour inside a darker rim, and the block's uncut outline
  /// drawn thin over it, so the parts to cut away read at a glance.
  static std::shared_ptr<Sprite> HolePicture(const std::string& name, const std::vector<Vector2>& hole, int size = 192);
  /// The gate sign as a badge: a light plate with a green tick (`fits`) or a red cross.
  static std::shared_ptr<Sprite> SignBadge(const std::string& name, bool fits, int size = 128);
};

}  // namespace cm
