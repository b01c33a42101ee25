// Time: the frame clock. The engine advances it once per frame; behaviours read it.
// Scaled time stops when timeScale is 0; real time always runs. While paused (the window went
// out of sight) both frame durations are 0, whatever the time scale, so nothing of the game moves.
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
  static bool paused() { return paused_; }
  static void setPaused(bool p) { paused_ = p; }

  /// Engine only: begins a frame that lasted `dt` real seconds.
  static void BeginFrame(float dt) {
    realtime_ += dt;
    unscaledDeltaTime_ = paused_ ? 0 : dt;
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    time_ += deltaTime_;
    ++frameCount_;
  }
  static void Reset() {
    deltaTime_ = unscaledDeltaTime_ = 0;
    time_ = realtime_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
    paused_ = false;
  }

 private:
  static inline float deltaTime_ = 0;
  static inline float unscaledDeltaTime_ = 0;
  static inline double time_ = 0;
  static inline double realtime_ = 0;
  static inline float timeScale_ = 1;
  static inline int64_t frameCount_ = 0;
  static inline bool paused_ = false;
};

}  // namespace cm
