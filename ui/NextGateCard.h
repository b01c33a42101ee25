// NextGateCard: the next gate's hole and its sign, drawn large in a corner of the screen while a
// level runs, so the target reads from the moment the previous gate is passed (or the level
// starts), however far off the gate still is; the gate itself grows on the screen only as it
// comes near.
//
// The sign is the gate sign's own verdict (PassMark) once the sign stands at that gate. Until
// then (from a pass to the plus pickup that restores the block and places the next ghost, and
// for the ghost's first 0.2 s) it is the cross: an uncut block fits no hole.
#pragma once

#include <functional>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"

namespace cm {

class NextGateCard : public BehaviourT<NextGateCard> {
 public:
  /// Shown while a level runs with a gate ahead, hidden otherwise.
  Ref<SceneObject> card;
  /// The hole's picture and the sign's.
  Ref<Image> hole;
  Ref<Image> sign;
  std::shared_ptr<Sprite> pass, fail;
  /// The picture of a gate part's hole (null when it has none).
  std::function<std::shared_ptr<Sprite>(SceneObject* gatePart)> picture;
  /// The card's centre from its anchor in canvas units, as laid out for a portrait screen.
  Vector2 portraitPlace;

  /// The next gate's part while a level runs (the block riding, or held by the first lesson), or
  /// null: at the menu, after a wall touch, after the last gate.
  static SceneObject* NextGate();
  /// The gate sign stands at `gatePart` and says the block as now cut passes it.
  static bool Fits(const SceneObject* gatePart);

  /// How much the card grows on this screen: 1 where the canvas scales with the screen's short
  /// side (portrait); more where it fits the reference's long side instead (landscape), so the
  /// card keeps the share of the short side it has in portrait.
  static float Growth(const Canvas& canvas);

  /// After the frame's game logic, so the gate count and the sign are this frame's.
  void LateTick() override;

 private:
  void FitToScreen();
  Ref<SceneObject> shownFor_;
};

}  // namespace cm
