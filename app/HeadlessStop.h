// HeadlessStop: what ends a headless run before its end, as closing the window ends a windowed
// one: SIGTERM or SIGINT, or the --frames count. It asks the engine to quit; the autopilot then
// stops at its next step and the run is reported as interrupted.
#pragma once

#include <csignal>

#include "platform/core/Engine.h"

namespace cm {

class HeadlessStop : public EngineSystem {
 public:
  /// Takes over SIGTERM and SIGINT until destroyed; `frames` < 0: no frame limit.
  HeadlessStop(Engine& engine, int frames);
  ~HeadlessStop() override;
  HeadlessStop(const HeadlessStop&) = delete;
  HeadlessStop& operator=(const HeadlessStop&) = delete;

  void Render() override;

  /// The signal that stopped the run, or 0.
  int signal() const { return caught_; }
  int frames() const { return frames_; }

 private:
  static void OnSignal(int sig);
  static inline volatile std::sig_atomic_t pending_ = 0;

  Engine& engine_;
  int limit_;
  int frames_ = 0;
  int caught_ = 0;
  struct sigaction oldTerm_ {}, oldInt_ {};
};

}  // namespace cm
