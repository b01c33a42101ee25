// GridButtons: routes the click of a grid cell to the palette of the editor on the same object.
#pragma once

#include "platform/core/Behaviour.h"

namespace cm {

class SceneObject;

class GridButtons : public BehaviourT<GridButtons> {
 public:
  void EditorBtn(SceneObject* go);
};

}  // namespace cm
