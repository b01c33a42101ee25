#include "ui/NextGateCard.h"

#include <algorithm>

#include "game/GameController.h"
#include "game/PartElement.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Transform.h"
#include "platform/widgets/LayoutRect.h"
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

float NextGateCard::Growth(const Canvas& canvas) {
  const Vector2 screen = Canvas::screenSize(), ref = canvas.referenceResolution;
  const float k = canvas.scaleFactor();
  if (k <= 0 || ref.x <= 0 || ref.y <= 0) return 1;
  return std::max(1.0f, std::min(screen.x, screen.y) / std::min(ref.x, ref.y) / k);
}

// Scaled about its centre, with its place from the corner scaled alike: the same card as in
// portrait, measured in the short side. (The window can change its shape while it runs.)
void NextGateCard::FitToScreen() {
  LayoutRect* r = card ? LayoutRect::Of(card.get()) : nullptr;
  const Canvas* c = r ? r->canvas() : nullptr;
  if (!c) return;
  const float g = Growth(*c);
  r->setAnchoredPosition(portraitPlace * g);
  card->transform()->setLocalScale({g, g, 1});
}

void NextGateCard::LateTick() {
  SceneObject* next = NextGate();
  if (next) FitToScreen();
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
