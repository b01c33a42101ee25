// Example: on a camera, shows the scene as wireframe: the switch goes on just before that camera
// draws and off just after.
#pragma once

#include "platform/core/Behaviour.h"

namespace cm {

class Example : public BehaviourT<Example> {
 public:
  /// Called by the renderer around the drawing of this object's camera.
  void OnBeforeDraw() override;
  void OnAfterDraw() override;
};

}  // namespace cm
