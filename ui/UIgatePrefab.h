// UIgatePrefab: a gate icon of the gate strip. States: 0 gate ahead, 1 next gate, 2 passed,
// 3 passed with a perfect cut (crown shown), 4 crown picked up, 5 just passed with a perfect cut
// (crown shown with its picture off until the crown flight lands). Other states change nothing.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace cm {

class Sprite;
class Image;

class UIgatePrefab : public BehaviourT<UIgatePrefab> {
 public:
  std::shared_ptr<Sprite> finished, current, notfinished;
  Ref<SceneObject> crown;           ///< has an image widget: the crown earned at this gate
  Ref<SceneObject> crownCollected;  ///< the crown picked up on the lane
  Ref<Image> img;                   ///< the icon's face

  void SetImage(int level);
};

}  // namespace cm
