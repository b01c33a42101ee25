// WidgetInput: routes the pointer to UI widgets once per frame, right after input is sampled and
// before physics and FrameTick (the engine frame calls Process).
//
// A press goes to the topmost raycast-target graphic under the pointer (canvas order, then
// sibling order, children over parents), and from it to the nearest Pressable on that object or
// its ancestors. When an interactable widget takes the press, Input::ConsumePrimary() is called in
// the press frame and in the release frame, so game code that checks Input::primaryConsumed()
// does not start a swipe. A click is a press and a release over the same widget. A mouse pointer
// (not a finger) over a widget marks it hovered, for screens that show where a click would land.
#pragma once

#include "platform/math/math.h"

namespace cm {

class Graphic;
class Scene;
class Pressable;
class SceneObject;

class WidgetInput {
 public:
  /// Engine only: one UI pass for this frame's input.
  static void Process(Scene& scene);
  /// Hands the engine this pass and the render list the canvases' drawing; every canvas and
  /// pressable widget calls it when made, so scenes without an interface pay for neither.
  static void Install();

  /// The pointer is over a raycast-target graphic of an enabled canvas.
  static bool PointerOverWidget();
  /// The topmost raycast-target graphic at `screen` (pixels), or null.
  static Graphic* RaycastTopmost(Vector2 screen);
  /// The widget holding the keyboard (a text input being edited, an open drop-down), or null.
  static Pressable* currentSelected();
  /// The interactable widget under a mouse pointer (never a finger's), or null. Looked up on
  /// frames with pointer events; it lets go at once when it stops being interactable.
  static Pressable* hovered();
  static void SetSelected(Pressable* s);
  /// Forgets the press and the selection (tests, scene changes).
  static void Reset();

 private:
  static void UpdateHover();
  static void SetHovered(Pressable* s);
};

}  // namespace cm
