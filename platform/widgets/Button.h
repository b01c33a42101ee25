// Button: calls its onClick handlers when pressed and released over it while interactable.
//
// With a press depth, the button sinks while held: its object moves down by up to pressDepth
// canvas units (quickly down, a little slower up, easing out), and the drop shadow of its target
// image, pressDepth below it at rest, shrinks by as much, so the face lands on its shadow.
#pragma once

#include <functional>

#include "platform/widgets/Event.h"
#include "platform/widgets/Pressable.h"

namespace cm {

class Button : public BehaviourT<Button, Pressable> {
 public:
  Event<> onClick;
  float pressDepth = 0;  ///< canvas units; 0: the button does not move
  float downSeconds = 0.08f, upSeconds = 0.12f;
  /// Called on every press of an interactable button (the game plays its click here).
  static inline std::function<void()> onAnyPress;

  void OnPointerDown(Vector2 screen) override;
  void OnPointerClick(Vector2 screen) override;
  void FrameTick() override;
  void OnDisable() override;

  /// How far the face is down, 0 (rest) to 1 (on its shadow).
  float pressAmount() const { return shown_; }

 private:
  void Show(float amount);
  float progress_ = 1;  ///< linear progress of the current move, from `from_`
  float from_ = 0;
  float shown_ = 0;
  bool sinking_ = false;
};

}  // namespace cm
