// UIlevelPrefab: a level icon of the level map. States: 0 level ahead, 1 current level,
// 2 level finished, 3 present (no picture, the gift shown), 4 level finished perfectly, 5 level
// skipped. Other states change only the number.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace cm {

class Sprite;
class Text;
class Image;

class UIlevelPrefab : public BehaviourT<UIlevelPrefab> {
 public:
  std::shared_ptr<Sprite> gray, green, blue;
  std::shared_ptr<Sprite> gold;     ///< finished perfectly
  std::shared_ptr<Sprite> skipped;  ///< skipped for a video
  Ref<Text> txt;            ///< the level number, counted from 1
  Ref<SceneObject> present;  ///< the gift picture
  Ref<Image> img;            ///< the icon's face

  void SetLevel(int level, int state);
};

}  // namespace cm
