// Time: the frame clock. The engine advances it once per frame; behaviours read it.
// Scaled time stops when timeScale is 0; real time always runs.
#pragma once

#include <cstdint>

namespace cm {

class Time {
 public:
  /// Scaled duration of this frame, seconds.
  static float deltaTime() { return deltaTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  /// Scaled seconds since start.
  static float time() { return static_cast<float>(time_); }
  static double timeAsDouble() { return time_; }
  /// Real (unscaled) seconds since start.
  static float realtimeSinceStartup() { return static_cast<float>(realtime_); }
  static float timeScale() { return timeScale_; }
  static void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  static int64_t frameCount() { return frameCount_; }

  /// Engine only: begins a frame that lasted `dt` real seconds.
  static void BeginFrame(float dt) {
    unscaledDeltaTime_ = dt;
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;
    realtime_ += dt;
    ++frameCount_;
  }
  static void Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = realtime_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
  }

 private:
  static inline float deltaTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline double time_ = 0;
  static inline double realtime_ = 0;
  static inline float timeScale_ = 1;
  static inline int64_t frameCount_ = 0;
};

}  // namespace cm
