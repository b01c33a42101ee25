// Timed routines as C++20 coroutines.
//
// A routine's first step runs at once, inside the caller, up to its first wait (the coroutine
// does not suspend initially). Behaviour::StartRoutine hands the suspended routine to the
// engine's RoutineScheduler, which resumes it at the frame boundary its wait names:
//   co_await WaitSeconds{s};  // scaled seconds, checked after the frame ticks (never the same frame)
//   co_await NextFrame{};        // after the next frame's ticks
//   co_await EndOfFrame{};       // at the end of this frame, after pending destroys
// A routine stops when its behaviour or scene object is destroyed.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace cm {

struct WaitSeconds {
  float seconds;
};
struct NextFrame {};
struct EndOfFrame {};

enum class WaitKind { None, Seconds, Frame, EndOfFrame };

class Routine {
 public:
  struct promise_type {
    WaitKind kind = WaitKind::None;
    double until = 0;        // scaled time the wait ends
    int64_t fromFrame = 0;   // frame the wait began
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(NextFrame);
    std::suspend_always await_transform(EndOfFrame);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  bool done() const { return !h_ || h_.done(); }
  Handle release() { return std::exchange(h_, {}); }

 private:
  void reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  Handle h_;
};

}  // namespace cm
