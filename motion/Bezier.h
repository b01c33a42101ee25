// Bezier: prepares a line renderer for curve drawing and counts its curve sections.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/render/LineRenderer.h"

namespace cm {

class Bezier : public BehaviourT<Bezier> {
 public:
  /// Three per curve section.
  std::vector<Ref<Transform>> controlPoints;
  /// When unset, the bearer's own line renderer is taken.
  Ref<LineRenderer> lineRenderer;
  int layerOrder = 0;
  int curveCount = 0;

  void Start() override { Prepare(); }
  void FrameTick() override { start = false; }
  /// The start-up set-up again, on demand; marks this frame as the set-up frame.
  void Init() {
    Prepare();
    start = true;
  }
  bool starting() const { return start; }

 private:
  void Prepare();
  bool start = false;
};

}  // namespace cm
