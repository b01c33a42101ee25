#include "app/HeadlessStop.h"

#include <string>

#include "platform/core/Log.h"

namespace cm {

void HeadlessStop::OnSignal(int sig) { pending_ = sig; }

HeadlessStop::HeadlessStop(Engine& engine, int frames) : engine_(engine), limit_(frames) {
  pending_ = 0;
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // A second signal, when the first has not ended the run, kills it as it would have without us.
  sa.sa_flags = SA_RESETHAND;
  sigaction(SIGTERM, &sa, &oldTerm_);
  sigaction(SIGINT, &sa, &oldInt_);
  engine_.AddSystem(this);
}

HeadlessStop::~HeadlessStop() {
  engine_.RemoveSystem(this);
  sigaction(SIGTERM, &oldTerm_, nullptr);
  sigaction(SIGINT, &oldInt_, nullptr);
}

void HeadlessStop::Render() {
  ++frames_;
  if (pending_ && !caught_) {
    caught_ = pending_;
    Log::Info(std::string("carvemoor: ") + (caught_ == SIGINT ? "SIGINT" : "SIGTERM") + " after " + std::to_string(frames_) +
              " frames, stopping");
    engine_.Quit();
  }
  if (limit_ >= 0 && frames_ >= limit_) engine_.Quit();
}

}  // namespace cm
