/*
 * Shows cut messages by id, either as short-lived copies of a template or by switching on objects
 * already in the scene. The perfect cut runs as a routine: notice, sound, then a crown copy that
 * flies to a target rectangle and switches on the image there.
 */
#include "ui/UImsgsAnimation.h"

#include <algorithm>

#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "ui/DestroyMeTimed.h"
#include "ui/SoundController.h"

namespace cm {

void UImsgsAnimation::Start() {
  goPerfectCut->SetShown(false);
  goGoodCut->SetShown(false);
  goBadCut->SetShown(false);
}

void UImsgsAnimation::FrameTick() {
  if (Input::KeyPressed(Key::M)) ShowMessage(testInt, nullptr);
}

void UImsgsAnimation::TestShow() { ShowMessage(testInt, nullptr); }

void UImsgsAnimation::ShowMessage(int id, LayoutRect* rect) {
  if (id <= 3) {
    SceneObject* copy = SceneObject::CopyTemplate(prefab.get(), anchor->transform());
    // An id without a picture in msgImages throws std::out_of_range.
    if (Image* picture = copy->GetBehaviourInChildren<Image>(true)) picture->sprite = msgImages.at(id);
    if (DestroyMeTimed* timer = copy->GetBehaviour<DestroyMeTimed>()) timer->time = 2;
  }
  switch (id) {
    case 4:
      StartRoutine(PerfectCutC(rect));
      break;
    case 5:
      goGoodCut->SetShown(true);
      break;
    case 6:
      goBadCut->SetShown(true);
      break;
    case 7:
      finalSlash->SetShown(true);
      finalAd->SetShown(true);
      break;
    default:
      break;
  }
}

// `rect` is a reference held by value, so the routine's frame keeps it across the waits.
Routine UImsgsAnimation::PerfectCutC(Ref<LayoutRect> rect) {
  if (!rect) rect = testRect;
  goPerfectCut->SetShown(true);
  co_await WaitSeconds{0.25f};
  SoundController::sc->PlaySound(SoundController::sperfectf);
  co_await WaitSeconds{0.8f};
  // The crown sets off 1.05 s after the notice (0.25 + 0.8). A copy flies, so the original stays
  // in place for the next cut.
  SceneObject* copy = SceneObject::CopyTemplate(goCrownImg.get(), goCrownImg->transform()->parent());
  LayoutRect* flying = LayoutRect::Of(copy);
  flying->SetParent(rect.get(), true);
  Ref<LayoutRect> flyingRef = flying;
  if (Image* picture = copy->GetBehaviour<Image>()) picture->setEnabled(true);
  float timer = 1;
  for (;;) {
    const float dt = Time::deltaTime();
    flyingRef->pivot = flyingRef->pivot + (Vector2(0.5f, 0.5f) - flyingRef->pivot) * std::clamp(dt, 0.0f, 1.0f);
    // With the target as parent, offsets shrinking to zero bring the crown onto it. At 60 frames a
    // second a third goes each frame: 90, 60, 40.
    flyingRef->offsetMin = flyingRef->offsetMin - flyingRef->offsetMin * (dt * 20);
    flyingRef->offsetMax = flyingRef->offsetMax - flyingRef->offsetMax * (dt * 20);
    timer -= dt;
    co_await EndOfFrame{};
    if (timer > 0) continue;
    SceneObject::Destroy(flyingRef->sceneObject());
    // Fills in the crown that UIgatePrefab state 5 left without its picture.
    if (Image* slot = rect->GetBehaviour<Image>()) slot->setEnabled(true);
    co_return;
  }
}

}  // namespace cm
