// LineRenderer: a polyline drawn with a width and colours, in world space or in the object's
// local space.
#pragma once

#include <vector>

#include "platform/math/math.h"
#include "platform/render/MeshDrawer.h"

namespace cm {

class LineRenderer : public BehaviourT<LineRenderer, Renderer> {
 public:
  bool useWorldSpace = true;
  bool loop = false;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::white();
  Color endColor = Color::white();

  int positionCount() const { return static_cast<int>(positions_.size()); }
  void setPositionCount(int n) { positions_.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
  void SetPosition(int i, Vector3 p) {
    if (i >= 0 && i < positionCount()) positions_[static_cast<size_t>(i)] = p;
  }
  Vector3 GetPosition(int i) const { return positions_.at(static_cast<size_t>(i)); }
  void SetPositions(const std::vector<Vector3>& p) { positions_ = p; }
  const std::vector<Vector3>& positions() const { return positions_; }
  void setWidth(float w) { startWidth = endWidth = w; }

 private:
  std::vector<Vector3> positions_;
};

}  // namespace cm
