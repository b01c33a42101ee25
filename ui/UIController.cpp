/*
 * Connects the game's hooks to the two-dimensional interface and builds the level map and gate
 * strip from the game's current state. Setup installs the hooks and takes the gradient and message
 * components from this object, so it has to run before they are used. Each hook looks up
 * UIController::uic at the moment of the call and, without one, does nothing or returns null,
 * false or 0. Showing the map or the strip destroys its icons and copies new ones from a template;
 * gatesList keeps gate order, so the hooks can address an icon by gate index.
 */
#include "ui/UIController.h"

#include <string>

#include "game/GameController.h"
#include "game/GameHooks.h"
#include "game/Progress.h"
#include "game/Vars.h"
#include "platform/core/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"
#include "platform/render/Camera.h"
#include "platform/services/AppEventsService.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "ui/FinalSceneLogic.h"
#include "ui/GiftOpening.h"
#include "ui/GradientControll.h"
#include "ui/UIgatePrefab.h"
#include "ui/UIlevelPrefab.h"
#include "ui/UImsgsAnimation.h"

namespace cm {

namespace {
std::string ToText(Vector3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// A level behind the current one shows how it was left: perfectly, finished or skipped.
int PassedState(int level) {
  // The numbers are states of UIlevelPrefab::SetLevel. A result that is neither Perfect nor
  // Skipped counts as plainly finished.
  switch (Progress::BestAt(level)) {
    case Progress::Result::Perfect: return 4;
    case Progress::Result::Skipped: return 5;
    default: return 2;
  }
}

// Takes null, so the hooks can pass references that were not set.
void SetShown(SceneObject* o, bool on) {
  if (o) o->SetShown(on);
}

// What the game controller asks of the interface; each acts on the controller registered then.
void InstallGameHooks() {
  GameHooks::SetShown = [](GameHooks::Part part, bool on) {
    UIController* u = UIController::uic;
    if (!u) return;
    switch (part) {
      case GameHooks::Part::Tutorial: SetShown(u->panelTutorial, on); break;
      case GameHooks::Part::Collision: SetShown(u->panelCollision, on); break;
      case GameHooks::Part::InGame: SetShown(u->ingamePanel, on); break;
      case GameHooks::Part::Final:
        if (u->fsl) SetShown(u->fsl->PanelFinal, on);
        break;
      case GameHooks::Part::StartButton: SetShown(u->btn_start, on); break;
      case GameHooks::Part::MainCamera:
        if (on) {
          // Counting the showing cancels a hide still waiting: a hide asked at count 3 remembers
          // 3, this makes it 4, and the routine then finds the two unequal and leaves the camera
          // on.
          ++UIController::mainCameraShown;
          if (u->mainCamera) SetShown(u->mainCamera->sceneObject(), true);
        } else {
          // Hiding is put off to a routine, which gets the present count to recognise a later
          // showing by.
          u->StartRoutine(u->HideMainCameraUnderResult(UIController::mainCameraShown));
        }
        break;
    }
  };
  GameHooks::ShowGates = [] {
    if (UIController::uic) UIController::uic->ShowGates();
  };
  GameHooks::ShowLevel = [] {
    if (UIController::uic) UIController::uic->ShowLevel();
  };
  GameHooks::SetBacgourndColor = [] {
    if (UIController::uic) UIController::uic->SetBacgourndColor();
  };
  GameHooks::ShowCutMessage = [](int message, int icon) {
    UIController* u = UIController::uic;
    if (!u || !u->uiAnim) return;
    LayoutRect* rect = nullptr;
    // `icon` is a gate index and matters for message 4 alone. When it names no live icon with a
    // crown, `rect` stays null and PerfectCutC flies the crown to its testRect instead.
    if (message == 4 && icon >= 0 && icon < static_cast<int>(u->gatesList.size()) && u->gatesList[icon] &&
        u->gatesList[icon]->crown)
      rect = u->gatesList[icon]->crown->GetBehaviour<LayoutRect>();
    u->uiAnim->ShowMessage(message, rect);
  };
  GameHooks::CameraFallOff = [] {
    UIController* u = UIController::uic;
    if (!u || !u->mainCamera) return;
    if (Animator* cam = u->mainCamera->GetBehaviour<Animator>()) {
      // Switched on before the trigger is set, so that an enabled animator receives it.
      cam->setEnabled(true);
      cam->SetTrigger("CameraFallOff");
    }
  };
  GameHooks::ShowFinalScore = [](float finalScore) {
    UIController* u = UIController::uic;
    if (u && u->fsl) u->fsl->StartRoutine(u->fsl->SetFinalDataC(finalScore, 0));
  };
  GameHooks::DoubleBonusDiamonds = [] {
    UIController* u = UIController::uic;
    if (u && u->fsl) u->fsl->StartRoutine(u->fsl->BonusDiamondsDoubleC());
  };
  GameHooks::DropHolder = []() -> Transform* {
    UIController* u = UIController::uic;
    // Null when one link of the chain is unset, so the caller has to check the result.
    return u && u->fsl && u->fsl->Main2DObjNull ? u->fsl->Main2DObjNull->transform() : nullptr;
  };
  GameHooks::CrownGateIcon = [](int index) {
    UIController* u = UIController::uic;
    if (!u || index < 0 || index >= static_cast<int>(u->gatesList.size()) || !u->gatesList[index]) return false;
    // State 4 swaps the earned crown for the collected one. CreateGatesIcons does not choose this
    // state, so a rebuilt strip shows each gate by its score again.
    u->gatesList[index]->SetImage(4);
    return true;
  };
  GameHooks::GateIconCount = [] {
    return UIController::uic ? static_cast<int>(UIController::uic->gatesList.size()) : 0;
  };
}
}  // namespace

// The panels, fsl and mainCamera are used here unchecked and must be wired before set-up.
void UIController::Setup() {
  InstallGameHooks();
  grad = GetBehaviour<GradientControll>();
  panelLoading->SetShown(true);
  ingamePanel->SetShown(true);
  panelTutorial->SetShown(false);
  fsl->PanelFinal->SetShown(false);
  uiAnim = GetBehaviour<UImsgsAnimation>();
  // Read at set-up, so that it holds the camera's placement before play moves it.
  mainCamOldPosition = mainCamera->transform()->position();
  Log::Info(ToText(mainCamOldPosition));
  Log::Info("main camera at " + ToText(mainCamOldPosition));
}

void UIController::FrameTick() {
  // A gift's diamonds count in as they land.
  std::string count = std::to_string(Vars::diamonds - (gift ? gift->inFlight() : 0));
  // Written only on a change, so an unchanged count leaves the text widget alone. With 120
  // diamonds and 5 still in flight it reads 115.
  if (txtDiamonds->text != count) txtDiamonds->text = count;
}

void UIController::JustPlay() {
  Log::Info("JustPlay");
  btn_start->SetShown(false);
  panelCollision->SetShown(false);
  GameController::gc->JustPlay();
  AppEventsService::Get().LogAppEvent("Level Started");
}

// The scene stays on the screen until the result panel stands in front of it: the level's end
// is never a black screen. A member routine: clang 14 cannot build this as a free coroutine
// under the fuzzers' coverage ("Cannot represent a difference across sections").
Routine UIController::HideMainCameraUnderResult(int shownBefore) {
  while (fsl && fsl->PanelFinal && !fsl->PanelFinal->isShownInTree()) co_await NextFrame{};
  // With no final panel set the wait above ends at once and the camera goes off without delay.
  if (shownBefore == mainCameraShown && mainCamera) SetShown(mainCamera->sceneObject(), false);
}

void UIController::StartGame() {
  btn_start->SetShown(false);
  panelCollision->SetShown(false);
  // Lowered before PlayWithTap, which therefore runs with the smaller index: level 7 goes in as 6.
  Vars::currentLevel = Vars::currentLevel - 1;
  GameController::gc->PlayWithTap(true);
  AppEventsService::Get().LogAppEvent("Level Restart");
}

void UIController::ContinueGame() { GameController::gc->ContinueGame(); }

void UIController::SetBacgourndColor() {
  Log::Info("SET BG COLOR");
  // Levels beyond the list start over: with 5 colours, level 13 takes index 3. The list must not
  // be empty, since a modulo by zero is undefined.
  int index = Vars::currentLevel % static_cast<int>(grad->colors.size());
  Log::Info(std::to_string(index));
  grad->SetGradient(index, false);
}

// Shows the map in place of the gate strip, together with the side buttons; ShowGates does the
// reverse. The icons are rebuilt each time because the current level may have changed since the
// last showing.
void UIController::ShowLevel() {
  levelParent->sceneObject()->SetShown(true);
  gatesParent->sceneObject()->SetShown(false);
  btnSideAds->SetShown(true);
  btnSideShop->SetShown(true);
  CreateLevelIcons();
  // Not under the result screen: the gift opens on the map of the next level.
  if (gift && !(fsl && fsl->PanelFinal && fsl->PanelFinal->isShown())) gift->OpenIfDue();
}

void UIController::ShowGates() {
  levelParent->sceneObject()->SetShown(false);
  gatesParent->sceneObject()->SetShown(true);
  btnSideAds->SetShown(false);
  btnSideShop->SetShown(false);
  CreateGatesIcons();
}

// An index outside the list throws std::out_of_range, unlike CrownGateIcon, which checks it and
// returns false.
void UIController::SetGateIcon(int pId, int pLevel) { gatesList.at(pId)->SetImage(pLevel); }

void UIController::SetLevelIcon(int pId, int pLevel, int pState) { levelList.at(pId)->SetLevel(pLevel, pState); }

void UIController::CreateLevelIcons() {
  const int level = Vars::currentLevel;
  // First level of the current group of four. Level 6 gives base 4 and r 2: levels 4 and 5 are
  // drawn as passed, 6 as current, 7 as ahead, and the fifth icon is the present.
  const int base = (level / 4) * 4;
  const int r = level - base;
  for (const Ref<UIlevelPrefab>& icon : levelList)
    if (icon) SceneObject::Destroy(icon->sceneObject());
  // The references point at destroyed icons by now; the list is refilled from the left in the
  // loop.
  levelList.clear();
  for (int i = 0; i < 5; ++i) {
    SceneObject* copy = SceneObject::CopyTemplate(lvlPrefab.get(), levelParent.get());
    UIlevelPrefab* icon = copy->GetBehaviour<UIlevelPrefab>();
    // The present is tested first, as i == 4 is also greater than r and would otherwise be drawn
    // as a level ahead.
    int state = i == 4 ? 3 : (i > r ? 0 : (i == r ? 1 : PassedState(base + i)));
    icon->SetLevel(base + i, state);
    levelList.emplace_back(icon);
  }
}

void UIController::CreateGatesIcons() {
  for (const Ref<UIgatePrefab>& icon : gatesList)
    if (icon) SceneObject::Destroy(icon->sceneObject());
  gatesList.clear();
  // Index of the gate now being approached; lower indices are passed. With g = 3 and scores 300,
  // 100, 300 the icons get states 3, 2, 5, 1, and 0 for the gates after them.
  const int g = GameController::gate;
  const GameController& game = *GameController::gc;
  const int count = static_cast<int>(game.Portals.size());
  for (int i = 0; i < count; ++i) {
    SceneObject* copy = SceneObject::CopyTemplate(gatePrefab.get(), gatesParent.get());
    UIgatePrefab* icon = copy->GetBehaviour<UIgatePrefab>();
    int state = 2;
    if (i > g) {
      state = 0;
    } else if (i == g) {
      // The size check covers a gate that has no score entry yet; it keeps the plain passed state.
      // A score of 300 marks a perfect cut.
      state = 1;
    } else if (static_cast<size_t>(i) < game.scores.size() && game.scores[i] == 300) {
      // Only the gate just before the current one gets 5: its crown picture stays off until
      // PerfectCutC lands the flying crown there and switches it on.
      state = i + 1 == g ? 5 : 3;
    }
    icon->SetImage(state);
    gatesList.emplace_back(icon);
  }
  // Done after the copies are made, since icons added later could otherwise end up beyond the end
  // piece.
  lvlStart->transform()->SetAsFirstSibling();
  lvlEnd->transform()->SetAsLastSibling();
}

}  // namespace cm
