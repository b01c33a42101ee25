// UIController: the game's two-dimensional interface. It shows the panels of a prepared, running,
// failed and finished level, forwards the start and restart buttons to the game controller, keeps
// the diamond counter, and rebuilds the level map (five icons per group of four levels) and the
// gate strip (one icon per gate). Other code reaches the interface through UIController::uic.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Transform.h"
#include "platform/math/math.h"

namespace cm {

class Camera;
class Text;
class FinalSceneLogic;
class UImsgsAnimation;
class GradientControll;
class UIlevelPrefab;
class UIgatePrefab;
class GiftOpening;

class UIController : public SingleInstance<UIController> {
 public:
  static inline UIController*& uic = Slot();

  /// World position of the main camera at set-up; the result screen puts the camera back there.
  Vector3 mainCamOldPosition;
  Ref<FinalSceneLogic> fsl;
  Ref<UImsgsAnimation> uiAnim;  ///< taken from this object at set-up
  Ref<SceneObject> btn_start;
  Ref<SceneObject> btn_continue;
  Ref<SceneObject> lvlPrefab;   ///< template: the level icon (UIlevelPrefab)
  Ref<SceneObject> gatePrefab;  ///< template: the gate icon (UIgatePrefab)
  Ref<SceneObject> lvlStart, lvlEnd;
  Ref<SceneObject> ingamePanel;
  Ref<SceneObject> panelCollision;
  Ref<SceneObject> panelTutorial;
  Ref<SceneObject> panelLoading;
  Ref<SceneObject> btnSideAds, btnSideShop;
  Ref<Camera> mainCamera;
  Ref<Text> txtDiamonds;
  Ref<GradientControll> grad;  ///< taken from this object at set-up
  Ref<Transform> gatesParent;
  Ref<Transform> levelParent;
  std::vector<Ref<UIlevelPrefab>> levelList;
  std::vector<Ref<UIgatePrefab>> gatesList;
  /// The level map's gift, opened when the map shows after every fourth level.
  Ref<GiftOpening> gift;

  void Setup() override;
  void FrameTick() override;

  // Click handlers.
  void JustPlay();
  void StartGame();
  void ContinueGame();

  void ShowLevel();
  void ShowGates();
  void SetBacgourndColor();
  void SetGateIcon(int pId, int pLevel);
  void SetLevelIcon(int pId, int pLevel, int pState);

  void CreateLevelIcons();
  void CreateGatesIcons();

  /// Switches the main camera off once the result panel stands in front of it, unless it was
  /// shown again meanwhile (`shownBefore` is the count of showings when the hide was asked).
  Routine HideMainCameraUnderResult(int shownBefore);
  static inline int mainCameraShown = 0;  ///< showings of the main camera so far
};

}  // namespace cm
