// DebugOptions: click handlers of the debug options panel (fog, buildings, far clipping plane).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace cm {

class DebugOptions : public BehaviourT<DebugOptions> {
 public:
  Ref<SceneObject> optionsPanel;
  Ref<SceneObject> buildingsParent;
  bool fog = true;
  bool buildings = true;
  bool distance = true;

  void ToggleOptionsPanel();
  void ToggleFog();
  void ToggleBuildings();
  void ToggleDistances();
};

}  // namespace cm
