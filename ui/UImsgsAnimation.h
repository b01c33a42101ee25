// UImsgsAnimation: the on-screen messages. Ids 0-3 are floating messages (a copy of `prefab`
// with picture msgImages[id], gone 2 s later), 4 the perfect-cut notice and the crown flight into
// a gate icon, 5 the good-cut notice, 6 the bad-cut notice, 7 the result screen's end pieces.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace cm {

class Sprite;
class LayoutRect;

class UImsgsAnimation : public BehaviourT<UImsgsAnimation> {
 public:
  std::vector<std::shared_ptr<Sprite>> msgImages;
  Ref<SceneObject> prefab;  ///< template: an image widget inside, DestroyMeTimed on its root
  Ref<LayoutRect> anchor;
  Ref<SceneObject> goPerfectCut, goGoodCut, goBadCut;
  Ref<SceneObject> goCrownImg;  ///< image widget and layout rectangle
  Ref<SceneObject> finalSlash, finalAd;
  int testInt = 0;
  Ref<LayoutRect> testRect;

  void Start() override;
  void FrameTick() override;

  /// `rect` matters only for id 4 and may be null.
  void ShowMessage(int id, LayoutRect* rect = nullptr);
  void TestShow();
  Routine PerfectCutC(Ref<LayoutRect> rect);
};

}  // namespace cm
