// Circle: an ellipse guide drawn in the editor view; the path follower moves it to the centre of
// each turn.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/math.h"

namespace cm {

class Circle : public BehaviourT<Circle> {
 public:
  int Segments = 32;
  cm::Color Color = cm::Color::blue();
  float XRadius = 2;
  float YRadius = 1;

  /// The Segments + 1 corners of the ellipse, first and last at the local top (+y).
  std::vector<Vector3> EllipsePoints() const;
  /// Editor-view drawing: one line per side, lasting one frame.
  void OnDebugDraw() const;
};

}  // namespace cm
