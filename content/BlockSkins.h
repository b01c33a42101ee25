// BlockSkins: the looks the shop sells for the block, drawn in code like the rest of the game.
//
// A skin is a pair of colours and a pattern solid in the block's mesh (stripes, wood rings,
// marble veins, checks, neon lines, dots), so the cut face shows the pattern running through in
// the skin's inside colours. The shader evaluates the pattern per pixel ("_Pattern",
// "_Color2", "_PatternScale" on the material); Share() is the same pattern on the CPU, for the
// shop's swatches. Prices rise down the list; the first skin is the block of docs/ART.md and is
// owned from the start.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace cm {

struct BlockSkin {
  enum Pattern { Plain = 0, Stripes = 1, Wood = 2, Marble = 3, Checks = 4, Neon = 5, Dots = 6 };
  std::string name;   ///< kept in the progress file
  std::string label;  ///< shown in the shop
  int price = 0;      ///< diamonds
  Color outside, outside2;  ///< the block's faces: base and pattern colour
  Color inside, inside2;    ///< the cut face
  Pattern pattern = Plain;
  float scale = 1;          ///< pattern repeats per block width
  float specular = 0.35f;
};

class BlockSkins {
 public:
  static const std::vector<BlockSkin>& All();
  /// The skin of this name, or the first one for a name the game does not know.
  static const BlockSkin& Named(const std::string& name);
  /// Gives the block's outside, its score slab and its cut face the skin's look (falling pieces
  /// take the block's own material).
  static void Paint(const BlockSkin& skin, Material& outside, Material* back, Material* inside);
  /// The share of the second colour at `p` (the block's mesh space, a unit cube round the
  /// origin), and in `line` the glow of a neon line: what the shader computes.
  static float Share(const BlockSkin& skin, Vector3 p, float& line);
  /// A picture of the skin: the block's front face with its pattern, for the shop.
  static std::shared_ptr<Sprite> Swatch(const BlockSkin& skin, int size);
};

}  // namespace cm
