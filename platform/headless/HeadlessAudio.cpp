#include "platform/headless/HeadlessAudio.h"

#include <cmath>

#include "platform/core/Time.h"

namespace cm {

HeadlessAudio::HeadlessAudio(int sampleRate) : mixer_(sampleRate) { AudioMixer::Install(&mixer_); }

HeadlessAudio::~HeadlessAudio() { AudioMixer::Uninstall(&mixer_); }

void HeadlessAudio::Render(int frames) {
  if (frames <= 0) return;
  scratch_.resize(static_cast<size_t>(frames) * 2);
  mixer_.Mix(scratch_.data(), frames);
  if (capture_) output_.insert(output_.end(), scratch_.begin(), scratch_.end());
}

void HeadlessAudio::Render() {
  pending_ += static_cast<double>(Time::unscaledDeltaTime()) * mixer_.sampleRate();
  // A frame time such as 0.02f is a hair under 882 frames; do not lose a frame to that.
  double whole = std::floor(pending_ + 1e-3);
  pending_ -= whole;
  Render(static_cast<int>(whole));
}

}  // namespace cm
