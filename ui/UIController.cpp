#include "ui/UIController.h"

#include <string>

#include "game/GameController.h"
#include "game/Vars.h"
#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "services/Analytics.h"
#include "ui/FinalSceneLogic.h"
#include "ui/GradientControll.h"
#include "ui/UIgatePrefab.h"
#include "ui/UIlevelPrefab.h"
#include "ui/UImsgsAnimation.h"

namespace cm {

namespace {
std::string ToText(Vector3 v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}
}  // namespace

void UIController::Setup() {
  grad = GetBehaviour<GradientControll>();
  panelLoading->SetActive(true);
  ingamePanel->SetActive(true);
  panelTutorial->SetActive(false);
  fsl->PanelFinal->SetActive(false);
  uic = this;
  uiAnim = GetBehaviour<UImsgsAnimation>();
  mainCamOldPosition = mainCamera->transform()->position();
  Log::Info(ToText(mainCamOldPosition));
  Log::Info("main camera at " + ToText(mainCamOldPosition));
}

void UIController::FrameTick() {
  std::string count = std::to_string(Vars::diamonds);
  if (txtDiamonds->text != count) txtDiamonds->text = count;
}

void UIController::JustPlay() {
  Log::Info("JustPlay");
  btn_start->SetActive(false);
  panelCollision->SetActive(false);
  GameController::gc->JustPlay();
  Analytics::LogEvent(Analytics::LevelStarted);
}

void UIController::StartGame() {
  btn_start->SetActive(false);
  panelCollision->SetActive(false);
  Vars::currentLevel = Vars::currentLevel - 1;
  GameController::gc->PlayWithTap();
  Analytics::LogEvent(Analytics::LevelRestart);
}

void UIController::ContinueGame() { GameController::gc->ContinueGame(); }

void UIController::SetBacgourndColor() {
  Log::Info("SET BG COLOR");
  int index = Vars::currentLevel % static_cast<int>(grad->colors.size());
  Log::Info(std::to_string(index));
  grad->SetGradient(index, false);
}

void UIController::ShowLevel() {
  levelParent->sceneObject()->SetActive(true);
  gatesParent->sceneObject()->SetActive(false);
  btnSideAds->SetActive(true);
  btnSideShop->SetActive(true);
  CreateLevelIcons();
}

void UIController::ShowGates() {
  levelParent->sceneObject()->SetActive(false);
  gatesParent->sceneObject()->SetActive(true);
  btnSideAds->SetActive(false);
  btnSideShop->SetActive(false);
  CreateGatesIcons();
}

void UIController::SetGateIcon(int pId, int pLevel) { gatesList.at(pId)->SetImage(pLevel); }

void UIController::SetLevelIcon(int pId, int pLevel, int pState) { levelList.at(pId)->SetLevel(pLevel, pState); }

void UIController::CreateLevelIcons() {
  const int level = Vars::currentLevel;
  const int base = (level / 4) * 4;
  const int r = level - base;
  for (const Ref<UIlevelPrefab>& icon : levelList)
    if (icon) SceneObject::Destroy(icon->sceneObject());
  levelList.clear();
  for (int i = 0; i < 5; ++i) {
    SceneObject* copy = SceneObject::CopyTemplate(lvlPrefab.get(), levelParent.get());
    UIlevelPrefab* icon = copy->GetBehaviour<UIlevelPrefab>();
    int state = i == 4 ? 3 : (i > r ? 0 : (i == r ? 1 : 2));
    icon->SetLevel(base + i, state);
    levelList.emplace_back(icon);
  }
}

void UIController::CreateGatesIcons() {
  for (const Ref<UIgatePrefab>& icon : gatesList)
    if (icon) SceneObject::Destroy(icon->sceneObject());
  gatesList.clear();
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
      state = 1;
    } else if (static_cast<size_t>(i) < game.scores.size() && game.scores[i] == 300) {
      state = i + 1 == g ? 5 : 3;
    }
    icon->SetImage(state);
    gatesList.emplace_back(icon);
  }
  lvlStart->transform()->SetAsFirstSibling();
  lvlEnd->transform()->SetAsLastSibling();
}

}  // namespace cm
