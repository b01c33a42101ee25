// PartElement: the gate part, a trigger inside a gate's hole. Once two colliders of the main
// object's layer (11) have entered it, it scores the pass once against the hole's volume.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace cm {

class GameController;

class PartElement : public BehaviourT<PartElement> {
 public:
  static constexpr int kMainObjectLayer = 11;

  Ref<SceneObject> part;    ///< set in the template; not used by the game logic
  float myMass = 0;         ///< volume of the hole, measured at start from myMesh
  Ref<SceneObject> myMesh;  ///< set in the template: the object whose mesh has the hole's shape
  int passCount = 0;        ///< layer-11 colliders that have entered the trigger
  Ref<GameController> controller;

  void Start() override;
  void OnOverlapEnter(Collider* other) override;
  void FrameTick() override;
  /// Scores the pass: maxScore * mainObjMass / (myMass * precision).
  void CalcluateDifference();
  /// The gate score formula, before clamping.
  static float GateScore(float blockVolume, float holeVolume);
  bool checkingPassDone() const { return checkingPass; }

 private:
  bool checkingPass = false;
};

}  // namespace cm
