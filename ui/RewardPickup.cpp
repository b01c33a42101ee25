/*
 * Carries one reward from placement to collection. Place sets its kind and value, FrameTick
 * applies the opacity, and the first touch by the block starts the Pickup routine, which pays out
 * and destroys the object.
 */
#include "ui/RewardPickup.h"

#include <string>

#include "game/GameController.h"
#include "platform/core/Log.h"
#include "platform/physics/Collision.h"
#include "platform/render/SpriteDrawer.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"
#include "ui/UImsgsAnimation.h"

namespace cm {

void RewardPickup::Place(float pPoints, bool isCrownReward, int pIndex) {
  points = pPoints;
  // Only a crown stores its index; a plus ignores pIndex.
  if (isCrownReward) {
    isCrown = true;
    index = pIndex;
  }
  if (crown) crown->SetShown(isCrownReward);
  if (plus) plus->SetShown(!isCrownReward);
}

void RewardPickup::FrameTick() {
  crownImg->color = Color(1, 1, 1, opacity);
  plusImg->color = Color(1, 1, 1, opacity);
}

void RewardPickup::OnContactEnter(const Collision& collision) {
  SceneObject* other = collision.sceneObject;
  if (!pickupStarted && other && other->layer == kMainObjectLayer) {
    StartRoutine(Pickup());
  } else if (other) {
    Log::Info(std::to_string(other->layer) + other->name);
  }
}

Routine RewardPickup::Pickup() {
  crown->SetShown(false);
  plus->SetShown(false);
  // OnContactEnter tests this flag, so a contact during the wait below can't collect the reward
  // twice.
  pickupStarted = true;
  if (prefPickupEffect) {
    SceneObject* effect = SceneObject::CopyTemplate(prefPickupEffect.get());
    effect->transform()->setPosition(transform()->position());
  }
  GameController::gc->GrowMainObject(points, index, isCrown);
  UImsgsAnimation& messages = *UIController::uic->uiAnim;
  if (isCrown) {
    SoundController::sc->PlaySound(SoundController::scrown);
    messages.ShowMessage(1, nullptr);
    SceneObject::Destroy(sceneObject());
    co_return;
  }
  SoundController::sc->PlaySound(SoundController::splus);
  // A plus worth 201 shows message 0 and then 1; one worth exactly 200 shows 2 and then 3.
  const bool big = points > 200;
  messages.ShowMessage(big ? 0 : 2, nullptr);
  // The hidden object has to outlive this wait, since the second message is still to come.
  co_await WaitSeconds{0.15f};
  UIController::uic->uiAnim->ShowMessage(big ? 1 : 3, nullptr);
  SceneObject::Destroy(sceneObject());
}

}  // namespace cm
