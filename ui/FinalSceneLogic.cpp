#include "ui/FinalSceneLogic.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/GameController.h"
#include "game/Vars.h"
#include "platform/core/Animator.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/services/AppEventsService.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"
#include "ui/UImsgsAnimation.h"

namespace cm {

std::string FinalSceneLogic::Format000(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%03d", n);
  return buf;
}

void FinalSceneLogic::Init() {
  diamonds = 0;
  _percentage = 0;
  btnContineu->interactable = true;
  objStar->SetShown(false);
  animateFill = false;
  Vector3 p = slider->localPosition();
  slider->setLocalPosition({p.x, y1, p.z});
  fillImg->fillAmount = 0;
  txtDiamondTop->text = std::to_string(Vars::diamonds);
  txtDiamondSlash->text = "0";
}

void FinalSceneLogic::SetFinalData(float pPercentage, int pNoOfGold) {
  StartRoutine(SetFinalDataC(pPercentage, pNoOfGold));
}

Routine FinalSceneLogic::SetFinalDataC(float pPercentage, int /*pNoOfGold*/) {
  Init();
  co_await WaitSeconds{0.8f};
  SoundController::sc->PlaySound(SoundController::sfall);
  UIController::uic->ingamePanel->SetShown(false);
  PanelFinal->SetShown(true);
  percentage = pPercentage;
  co_await WaitSeconds{0.01f};
  animateFill = true;
  SoundController::sc->PlaySound(SoundController::sboxHit);
  co_await WaitSeconds{3.0f};
  // A screen already left (a double video watched during the fill) offers no continue: the
  // button would otherwise stand on the next level's screen.
  if (btnContineu->interactable) {
    UIController::uic->btn_continue->SetShown(true);
    btnContineu->sceneObject()->SetShown(true);
  }
  UIController::uic->ShowLevel();
}

void FinalSceneLogic::FrameTick() {
  if (reset) {
    reset = false;
    Init();
  }
  if (animateFill) FillMeter();
  if (Input::KeyPressed(Key::D)) StartRoutine(FinalDiamondEffectC());
}

void FinalSceneLogic::FillMeter() {
  const float k = std::clamp(Time::deltaTime() * speed, 0.0f, 1.0f);
  bonusDiamonds = static_cast<int>(percentage * 200);
  _percentage += (percentage - _percentage) * k;
  diamonds += (static_cast<float>(bonusDiamonds) - diamonds) * k;
  fillImg->fillAmount += (percentage - fillImg->fillAmount) * k;
  const float goal = y1 + percentage * (y2 - y1);
  Vector3 p = slider->localPosition();
  slider->setLocalPosition(Vector3::Lerp(p, {p.x, goal, p.z}, k));
  // The count is shown rounded to the nearest whole diamond, as the "000" format does.
  txtDiamondSlash->text = Format000(static_cast<int>(std::lround(diamonds)));
  if (percentage - _percentage < 0.001f) {
    animateFill = false;
    fillImg->fillAmount = percentage;
    p = slider->localPosition();
    slider->setLocalPosition({p.x, goal, p.z});
    uiAnim->ShowMessage(7, nullptr);
    // Continuing hid the buttons; the double button comes back once the bonus is final (its
    // clickability comes from the ad service as it is shown), continue with btn_continue.
    btnDouble->sceneObject()->SetShown(true);
    txtDiamondSlash->text = Format000(bonusDiamonds);
    if (bonusDiamonds >= 199) {
      objStar->SetShown(true);
      SoundController::sc->PlaySound(SoundController::sstar);
    }
  }
}

void FinalSceneLogic::Continue() { StartRoutine(ContinueC()); }

Routine FinalSceneLogic::ContinueC() {
  btnContineu->sceneObject()->SetShown(false);
  btnDouble->sceneObject()->SetShown(false);
  btnContineu->interactable = false;
  btnDouble->interactable = false;
  // The offer goes with its button: nothing would hide it before the next result screen.
  if (uiAnim && uiAnim->finalAd) uiAnim->finalAd->SetShown(false);
  StartRoutine(FinalDiamondEffectC());
  Vars::diamonds += bonusDiamonds;
  co_await WaitSeconds{1.5f};
  UIController& ui = *UIController::uic;
  ui.btn_continue->SetShown(false);
  GameController::gc->PlayWithTap();
  GameController::gc->final3dObject->SetShown(false);
  GameController::gc->mainObj->SetShown(true);
  ui.mainCamera->sceneObject()->SetShown(true);
  if (Animator* anim = ui.mainCamera->GetBehaviour<Animator>()) anim->setEnabled(false);
  ui.mainCamera->transform()->setPosition(ui.mainCamOldPosition);
  AppEventsService::Get().LogAppEvent("Level Complete");
  co_await NextFrame{};
}

void FinalSceneLogic::BonusDiamondsDouble() { StartRoutine(BonusDiamondsDoubleC()); }

Routine FinalSceneLogic::BonusDiamondsDoubleC() {
  bonusDiamonds *= 2;
  txtDiamondSlash->text = Format000(bonusDiamonds);
  Log::Info("<color=green>Double DDD</color>");
  StartRoutine(ContinueC());
  co_await NextFrame{};
}

namespace {
// Where a scene object of the interface is on the screen: the centre of its layout rectangle
// (an interface object's own position is only its shift inside that rectangle).
Vector2 ScreenPoint(SceneObject* o) {
  if (LayoutRect* r = o->GetBehaviour<LayoutRect>()) return r->screenRect().center();
  const Vector3 p = o->transform()->position();
  return {p.x, p.y};
}

}  // namespace

Routine FinalSceneLogic::FinalDiamondEffectC() {
  float time = 0;
  const float duration = 0.6f;
  // The sweep's unit: a hundred canvas units, the size of a sprite's world unit.
  LayoutRect* parent = diamondFinal->parentRect();
  const float unit = 100 * (parent ? parent->screenScale().x : 1.0f);
  // The total counts up from what it showed to the new total as the diamond comes in.
  const int from = Vars::diamonds;
  diamondFinal->sceneObject()->SetShown(true);
  diamondFinal->moveCentreTo(ScreenPoint(objDiamondMid.get()));
  while (time < duration) {
    const Vector2 mid = ScreenPoint(objDiamondMid.get());
    const Vector2 top = ScreenPoint(objDiamondTop.get());
    const Vector2 aim = top - Vector2(1, 0) * (6.0f * unit * (duration - time));
    const float t = std::clamp(time / duration, 0.0f, 1.0f);
    diamondFinal->moveCentreTo(mid + (aim - mid) * t);
    txtDiamondTop->text = std::to_string(from + static_cast<int>(std::lround((Vars::diamonds - from) * t * t)));
    time += Time::deltaTime();
    co_await EndOfFrame{};
  }
  diamondFinal->moveCentreTo(ScreenPoint(objDiamondTop.get()));
  txtDiamondTop->text = std::to_string(Vars::diamonds);
  co_await WaitSeconds{0.5f};
  diamondFinal->sceneObject()->SetShown(false);
}

}  // namespace cm
