#include "ui/NextGateCard.h"

#include "game/GameController.h"
#include "game/PartElement.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Transform.h"
#include "ui/PassMark.h"

namespace cm {

SceneObject* NextGateCard::NextGate() {
  GameController* gc = GameController::gc;
  MainObjMovement* mom = MainObjMovement::mom;
  if (!gc || !mom || !(mom->startmove() || gc->tutorialActive)) return nullptr;
  const int next = GameController::gate;
  if (next < 0 || next >= static_cast<int>(gc->Portals.size())) return nullptr;
  SceneObject* part = gc->Portals[next].get();
  // Until the gates are sorted the list holds the gate copies, not their parts.
  return part && part->GetBehaviour<PartElement>() ? part : nullptr;
}

bool NextGateCard::Fits(const SceneObject* gatePart) {
  SceneObject* good = PassMark::goodS.get();
  if (!gatePart || !good || !good->isShownInTree()) return false;
  // The sign moves to each new ghost, which stands at its gate's centre, as the part does.
  const Transform* at = good->transform()->parent();
  return at && Vector3::Distance(at->position(), gatePart->transform()->position()) < 0.5f;
}

void NextGateCard::LateTick() {
  SceneObject* next = NextGate();
  if (card && card->isShown() != (next != nullptr)) card->SetShown(next != nullptr);
  if (!next) {
    shownFor_ = nullptr;
    return;
  }
  if (next != shownFor_.get()) {
    if (hole) hole->sprite = picture ? picture(next) : nullptr;
    shownFor_ = next;
  }
  if (sign) sign->sprite = Fits(next) ? pass : fail;
}

}  // namespace cm
