// RewardPickup: a crown or plus on the lane. Its frame tick keeps both pictures at `opacity`;
// the first collision contact with the block (layer 11) collects it: the looks go, an effect is
// left, the game controller grows or crowns the block, a sound plays and messages float up.
#pragma once

#include <memory>

#include "game/Reward.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace cm {

class SpriteDrawer;
class AnimationClip;
struct Collision;

class RewardPickup : public BehaviourT<RewardPickup>, public Reward {
 public:
  /// Layer of the block.
  static constexpr int kMainObjectLayer = 11;

  bool isCrown = false;
  int index = 0;
  float points = 0;
  Ref<SceneObject> crown;
  Ref<SceneObject> plus;
  Ref<SpriteDrawer> crownImg, plusImg;
  float opacity = 1;
  Ref<SceneObject> prefPickupEffect;     ///< template
  Ref<SceneObject> prefPickupEffectMax;  ///< template; not used by the game
  bool pickupStarted = false;
  /// The template's clips; the game's code never reads them.
  std::shared_ptr<AnimationClip> upDown, pickup;

  void Place(float points, bool crown, int index) override;
  void FrameTick() override;
  void OnContactEnter(const Collision& collision) override;
  Routine Pickup();
};

}  // namespace cm
