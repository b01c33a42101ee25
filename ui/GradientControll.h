// GradientControll: the two-colour level background. SetGradient paints a pair into a texture
// one pixel wide and six high (row map from the top down: 0 takes color1, others color2) and
// gives the background image a sprite of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/math.h"

namespace cm {

class Image;

class GradientControll : public BehaviourT<GradientControll> {
 public:
  struct Gradient2D {
    std::string name;
    Color color1;
    Color color2;
  };

  std::vector<Gradient2D> colors;
  Ref<Image> bgMain;
  /// One entry per texture row, top row first.
  std::vector<int> gradientMap{0, 0, 0, 0, 1, 1};
  int sellectedGradient = 0;
  /// The last pulse factor of the test key O.
  float f = 0;

  void FrameTick() override;
  void SetGradient(int index, bool change);
};

}  // namespace cm
