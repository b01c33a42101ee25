// FinalSceneLogic: the result screen. It eases a meter up to the level's final score fraction,
// counts the bonus diamonds (the whole part of 200 x the fraction), marks a bonus of 199 or more
// with a star, and continues to the next level, adding the bonus (doubled after a watched video)
// to Vars::diamonds. Continuing flies a diamond from the middle of the screen onto the total,
// sweeping in from the left, while the total counts up to its new value.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace cm {

class Text;
class Image;
class Button;
class LayoutRect;
class UImsgsAnimation;

class FinalSceneLogic : public BehaviourT<FinalSceneLogic> {
 public:
  int bonusDiamonds = 0;
  /// The level's final score fraction, 0 to 1: the meter's goal.
  float percentage = 0;
  /// Easing rate of the meter, per second.
  float speed = 4;
  /// The bonus as shown while it counts up.
  float diamonds = 0;
  /// Local heights of the marker at an empty and a full meter.
  float y1 = 0.12f;
  float y2 = 1.65f;
  /// When set, the next frame tick clears it and re-initialises the screen.
  bool reset = false;
  bool animateFill = false;
  float _percentage = 0;

  Ref<Text> txtDiamondTop;
  Ref<Text> txtDiamondSlash;
  Ref<SceneObject> PanelFinal;
  Ref<SceneObject> Main2DObjNull;
  Ref<SceneObject> objStar;
  Ref<SceneObject> objDiamondMid;
  Ref<SceneObject> objDiamondTop;
  Ref<LayoutRect> diamondFinal;
  Ref<Transform> slider;
  Ref<Image> fillImg;
  Ref<Button> btnContineu;
  Ref<Button> btnDouble;
  Ref<UImsgsAnimation> uiAnim;

  void FrameTick() override;

  void Init();
  void FillMeter();
  void SetFinalData(float pPercentage, int pNoOfGold);
  void Continue();
  void BonusDiamondsDouble();

  Routine SetFinalDataC(float pPercentage, int pNoOfGold);
  Routine ContinueC();
  Routine BonusDiamondsDoubleC();
  Routine FinalDiamondEffectC();

  /// A whole number with at least three digits ("000" format).
  static std::string Format000(int n);
};

}  // namespace cm
