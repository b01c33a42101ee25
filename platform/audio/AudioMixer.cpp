#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace cm {

void AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float gain, float pitch) {
  if (!clip || clip->samples() == 0 || !(pitch > 0.0f)) return;
  Voice v;
  v.step = static_cast<double>(pitch) * clip->frequency() / sampleRate_;
  v.gain = gain;
  v.clip = std::move(clip);
  std::lock_guard<std::mutex> lock(mutex_);
  const auto copies = std::count_if(voices_.begin(), voices_.end(), [&](const Voice& o) { return o.clip == v.clip; });
  if (copies >= kMaxCopies) return;  // a burst of one sound stays a burst, not a wall of it
  voices_.push_back(std::move(v));
}

float AudioMixer::Limit(float x) {
  const float m = std::fabs(x);
  if (!(m > kKnee)) return x;
  // Above the knee the excess u is squeezed into the headroom as u / (1 + u): the slope is 1
  // at the knee and the output stays below 1 for any finite sum.
  const float u = (m - kKnee) / (1.0f - kKnee);
  const float y = std::min(kKnee + (1.0f - kKnee) * u / (1.0f + u), std::nextafter(1.0f, 0.0f));
  return std::copysign(y, x);
}

void AudioMixer::StopAll() {
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.clear();
}

int AudioMixer::voiceCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(voices_.size());
}

void AudioMixer::Mix(float* out, int frames) {
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  std::lock_guard<std::mutex> lock(mutex_);
  for (Voice& v : voices_) {
    const AudioClip& c = *v.clip;
    const int n = c.samples();
    for (int f = 0; f < frames; ++f) {
      auto i = static_cast<int>(v.position);
      if (i >= n) break;
      float t = static_cast<float>(v.position - i);
      for (int ch = 0; ch < 2; ++ch) {
        float a = c.Sample(i, ch), b = c.Sample(i + 1, ch);
        out[f * 2 + ch] += (a + (b - a) * t) * v.gain;
      }
      v.position += v.step;
    }
  }
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                               [](const Voice& v) { return static_cast<int>(v.position) >= v.clip->samples(); }),
                voices_.end());
  for (size_t k = 0; k < static_cast<size_t>(frames) * 2; ++k) out[k] = Limit(out[k]);
}

}  // namespace cm
