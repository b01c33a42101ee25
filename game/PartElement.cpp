/*
 * Turns a block's way through a gate into a single score: the hole's volume is measured at the
 * start, entering colliders are counted, and the frame tick reports to the controller once there
 * are two.
 */
#include "game/PartElement.h"

#include "game/GameController.h"
#include "game/Scoring.h"
#include "platform/core/MeshHolder.h"
#include "platform/physics/Collider.h"

#include "slicing/VolumeCalculation.h"

namespace cm {

void PartElement::Start() {
  if (myMesh)
    if (MeshHolder* mf = myMesh->GetBehaviour<MeshHolder>(); mf && mf->commonMesh)
      myMass = VolumeCalculation::Calc(*mf->commonMesh);
}

void PartElement::OnOverlapEnter(Collider* other) {
  if (other && other->sceneObject()->layer == kMainObjectLayer) ++passCount;
}

void PartElement::FrameTick() {
  if (!checkingPass && passCount >= 2) CalcluateDifference();
}

float PartElement::GateScore(float blockVolume, float holeVolume) {
  return Scoring::GateScore(blockVolume, holeVolume, GameController::maxScore, GameController::precision);
}

void PartElement::CalcluateDifference() {
  // Set before the call, so later frames cannot score this pass again.
  checkingPass = true;
  controller->PassSucess(GateScore(GameController::mainObjMass, myMass));
}

}  // namespace cm
