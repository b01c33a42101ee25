// Input: the state of pointer, mouse and keys for the current frame.
//
// Backends (the window, tests, the autopilot) queue events; the engine applies the queue at the
// start of each frame. A button pressed and released within one frame reports both its press
// and its release in that frame. Positions are pixels with the origin at the bottom left.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace cm {

enum class Key {
  None, Space, Return, Escape, Backspace, Tab, Delete, Left, Right, Up, Down, Home, End,
  KeypadPlus, KeypadMinus, Plus, Minus,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  LeftControl, RightControl, LeftShift, RightShift,
  Count
};

struct InputEvent {
  enum class Type { PointerMove, PointerLeave, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Text } type = Type::PointerMove;
  Vector2 position;  ///< pointer position for moves and buttons
  int button = 0;    ///< 0 primary, 1 secondary, 2 middle
  bool touch = false;  ///< a pointer event made from a finger (the window turns touches into them)
  Vector2 delta;     ///< wheel
  Key key = Key::None;
  std::string text;
};

class Input {
 public:
  static constexpr int kButtons = 3;

  static bool ButtonPressed(int b) { return valid(b) && down_[b]; }
  static bool ButtonHeld(int b) { return valid(b) && held_[b]; }
  static bool ButtonReleased(int b) { return valid(b) && up_[b]; }
  static Vector3 pointerPosition() { return {position_.x, position_.y, 0}; }
  /// The last pointer event came from a mouse, not a finger: the pointer rests somewhere, and
  /// what lies under it may show it.
  static bool pointerIsMouse() { return mousePointer_; }
  /// "Mouse X", "Mouse Y" (pixels moved this frame, scaled by 0.1), "Mouse ScrollWheel".
  static float GetAxis(const std::string& name);
  static Vector2 mouseScrollDelta() { return wheel_; }
  static bool KeyPressed(Key k) { return keyDown_[idx(k)]; }
  static bool KeyHeld(Key k) { return keyHeld_[idx(k)]; }
  static bool KeyReleased(Key k) { return keyUp_[idx(k)]; }
  /// Text typed this frame.
  static const std::string& inputString() { return text_; }
  static bool anyKeyDown() { return anyKeyDown_; }

  // Injection (backends, tests, autopilot).
  static void Queue(const InputEvent& e) { queue_.push_back(e); }
  static void QueuePointerMove(Vector2 p, bool touch = false) { Queue(Make(InputEvent::Type::PointerMove, p, 0, touch)); }
  /// The mouse left the window: nothing lies under it any more.
  static void QueuePointerLeave() { Queue(Make(InputEvent::Type::PointerLeave)); }
  static void QueuePointerDown(Vector2 p, int button = 0, bool touch = false) {
    Queue(Make(InputEvent::Type::ButtonDown, p, button, touch));
  }
  static void QueuePointerUp(Vector2 p, int button = 0, bool touch = false) {
    Queue(Make(InputEvent::Type::ButtonUp, p, button, touch));
  }
  static void QueueKey(Key k, bool down) {
    InputEvent e = Make(down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp);
    e.key = k;
    Queue(e);
  }
  static void QueueText(const std::string& t) {
    InputEvent e = Make(InputEvent::Type::Text);
    e.text = t;
    Queue(e);
  }
  static void QueueWheel(Vector2 d) {
    InputEvent e = Make(InputEvent::Type::Wheel);
    e.delta = d;
    Queue(e);
  }

  /// Engine only: applies queued events as this frame's input.
  static void BeginFrame();
  static void Reset();
  /// Lets the UI take a press so it does not also start a swipe: marks button 0 used this frame.
  static void ConsumePrimary() { consumed_ = true; }
  /// A key press handled here: later readers this frame no longer see it.
  static void ConsumeKeyDown(Key k) { keyDown_[idx(k)] = false; }
  static bool primaryConsumed() { return consumed_; }
  /// Events applied this frame, in order (UI routing reads them).
  static const std::vector<InputEvent>& frameEvents() { return frameEvents_; }

 private:
  static InputEvent Make(InputEvent::Type t, Vector2 p = {}, int button = 0, bool touch = false) {
    InputEvent e;
    e.type = t;
    e.position = p;
    e.button = button;
    e.touch = touch;
    return e;
  }
  static bool valid(int b) { return b >= 0 && b < kButtons; }
  static size_t idx(Key k) { return static_cast<size_t>(k); }
  static constexpr size_t kKeys = static_cast<size_t>(Key::Count);

  static inline std::vector<InputEvent> queue_;
  static inline std::vector<InputEvent> frameEvents_;
  static inline std::array<bool, kButtons> down_{}, held_{}, up_{};
  static inline std::array<bool, kKeys> keyDown_{}, keyHeld_{}, keyUp_{};
  static inline Vector2 position_, lastPosition_, motion_, wheel_;
  static inline std::string text_;
  static inline bool anyKeyDown_ = false;
  static inline bool consumed_ = false;
  static inline bool mousePointer_ = false;
};

}  // namespace cm
