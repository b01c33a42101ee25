// Pressable: a widget the pointer can press (button, toggle, text input, drop-down).
//
// The UI pass (WidgetInput) finds the topmost raycast-target graphic under the pointer and gives
// the press to the nearest enabled Pressable on that object or above it. A non-interactable
// Pressable still covers what lies below but reacts to nothing.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/math.h"
#include "platform/widgets/Graphic.h"

namespace cm {

class LayoutRect;

/// Tints of a widget's target graphic by state (multiplied with the graphic's colour).
struct ColorBlock {
  Color normalColor = Color::white();
  /// Under a mouse pointer (never a finger). White, as normal: a screen that wants its controls
  /// to show the mouse sets it.
  Color hoverColor = Color::white();
  Color pressedColor = Color(0.784f, 0.784f, 0.784f, 1);
  Color disabledColor = Color(0.784f, 0.784f, 0.784f, 0.502f);
};

class Pressable : public Behaviour {
 public:
  Pressable();

  bool interactable = true;
  /// The graphic tinted by state (optional; the renderer multiplies its colour by tint()).
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  /// The tint for the current state: disabled when not interactable, pressed while held, hover
  /// while a mouse pointer is over it.
  Color tint() const {
    if (!interactable) return colors.disabledColor;
    if (pressed_) return colors.pressedColor;
    return hovered_ ? colors.hoverColor : colors.normalColor;
  }

  LayoutRect* rectTransform() const;
  bool IsInteractable() const { return interactable && isShownAndEnabled(); }
  /// Between press and release while the pointer stays over it.
  bool isPressed() const { return pressed_; }
  /// A mouse pointer is over it (the topmost widget there) and no press elsewhere is held.
  bool isHovered() const { return hovered_; }

  // Pointer and keyboard callbacks from the UI pass (only while interactable).
  virtual void OnPointerDown(Vector2 /*screen*/) {}
  virtual void OnPointerUp(Vector2 /*screen*/) {}
  /// Press and release over this same widget.
  virtual void OnPointerClick(Vector2 /*screen*/) {}
  virtual void OnSelect() {}
  virtual void OnDeselect() {}
  /// Each frame while selected (keyboard input).
  virtual void OnUpdateSelected() {}
  /// A press anywhere on the screen while selected (a drop-down closes its list, for one).
  /// Returns true when it took the press.
  virtual bool OnPressWhileSelected(Vector2 /*screen*/) { return false; }

 private:
  friend class WidgetInput;
  bool pressed_ = false;
  bool hovered_ = false;
};

}  // namespace cm
