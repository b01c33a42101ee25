/*
 * Turns queued events into the input state of one frame. BeginFrame clears the per-frame flags,
 * replays the queue in order and then derives the motion, while held buttons, held keys and the
 * pointer position carry over between frames.
 */
#include "platform/core/Input.h"

namespace cm {

float Input::GetAxis(const std::string& name) {
  if (name == "Mouse X") return motion_.x * 0.1f;
  if (name == "Mouse Y") return motion_.y * 0.1f;
  if (name == "Mouse ScrollWheel") return wheel_.y * 0.1f;
  return 0.0f;
}

void Input::BeginFrame() {
  down_.fill(false);
  up_.fill(false);
  keyDown_.fill(false);
  keyUp_.fill(false);
  wheel_ = {};
  text_.clear();
  anyKeyDown_ = false;
  consumed_ = false;
  lastPosition_ = position_;
  // The swap takes this frame's events and the clear drops last frame's, so anything queued from
  // here on waits for the next BeginFrame. Both vectors keep their capacity.
  frameEvents_.swap(queue_);
  queue_.clear();
  for (const InputEvent& e : frameEvents_) {
    if (e.type == InputEvent::Type::PointerMove || e.type == InputEvent::Type::ButtonDown ||
        e.type == InputEvent::Type::ButtonUp)
      mousePointer_ = !e.touch;
    switch (e.type) {
      case InputEvent::Type::PointerMove:
        position_ = e.position;
        break;
      case InputEvent::Type::PointerLeave:
        mousePointer_ = false;
        break;
      case InputEvent::Type::ButtonDown:
        position_ = e.position;
        if (valid(e.button)) {
          down_[e.button] = true;
          held_[e.button] = true;
          anyKeyDown_ = true;
        }
        break;
      case InputEvent::Type::ButtonUp:
        position_ = e.position;
        if (valid(e.button)) {
          up_[e.button] = true;
          held_[e.button] = false;
        }
        break;
      case InputEvent::Type::Wheel:
        wheel_ += e.delta;
        break;
      case InputEvent::Type::KeyDown:
        // A repeated KeyDown for a key already held is not a new press, though it still sets
        // anyKeyDown_.
        if (!keyHeld_[idx(e.key)]) keyDown_[idx(e.key)] = true;
        keyHeld_[idx(e.key)] = true;
        anyKeyDown_ = true;
        break;
      case InputEvent::Type::KeyUp:
        keyUp_[idx(e.key)] = true;
        keyHeld_[idx(e.key)] = false;
        break;
      case InputEvent::Type::Text:
        text_ += e.text;
        break;
    }
  }
  // Net movement, not path length: going from x = 100 to 130 and back to 110 gives 10, which
  // GetAxis reports as 1.0.
  motion_ = position_ - lastPosition_;
}

void Input::Reset() {
  queue_.clear();
  frameEvents_.clear();
  down_.fill(false);
  held_.fill(false);
  up_.fill(false);
  keyDown_.fill(false);
  keyHeld_.fill(false);
  keyUp_.fill(false);
  position_ = lastPosition_ = motion_ = wheel_ = {};
  text_.clear();
  anyKeyDown_ = consumed_ = mousePointer_ = false;
}

}  // namespace cm
