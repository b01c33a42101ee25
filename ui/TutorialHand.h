// TutorialHand: a hand that shows the player the swipe the first gate asks for. While `wanted`
// holds, it presses at the start of the swipe, slides along it leaving a dotted trail, lifts
// and starts again; otherwise it and its trail are hidden (and the next showing starts afresh).
// Its pictures take no pointer input, so taps and drags reach what is below them.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/math/math.h"

namespace cm {

class SceneObject;

class TutorialHand : public BehaviourT<TutorialHand> {
 public:
  /// Whether the hand should show now.
  std::function<bool()> wanted;
  /// The swipe to show, screen pixels (origin bottom left); false when there is none.
  std::function<bool(Vector2& from, Vector2& to)> swipe;
  /// The hand's picture: a layout rect under this object whose pivot is the fingertip.
  Ref<SceneObject> hand;
  /// The trail's dots, in order from the start of the swipe.
  std::vector<Ref<SceneObject>> trail;
  /// A ring that spreads from the press point while the hand presses; may be unset.
  Ref<SceneObject> ring;

  /// One showing: appear and press, slide, hold, fade, rest (seconds).
  static constexpr float kPress = 0.25f, kSlide = 0.9f, kHold = 0.3f, kFade = 0.3f, kRest = 0.35f;
  static constexpr float kCycle = kPress + kSlide + kHold + kFade + kRest;
  /// The hand's size as it comes down to press (1 when pressed).
  static constexpr float kPressedScale = 1.15f;
  /// The least room between the hand's picture and the screen's edge (reference pixels).
  static constexpr float kEdgeMargin = 12;

  bool shown() const { return shown_; }
  /// The fingertip's screen point now (meaningful while shown).
  Vector2 tip() const { return tip_; }

  void FrameTick() override;

 private:
  void Hide();
  float clock_ = 0;
  bool shown_ = false;
  Vector2 tip_;
};

}  // namespace cm
