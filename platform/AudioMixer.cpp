/*
 * Mixes playing clips into interleaved stereo floats. Play queues a voice; each Mix adds the next
 * stretch of every voice and drops those that have run out. One mutex guards the voice list across
 * threads.
 */
#include "platform/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace cm {

void AudioMixer::Play(std::shared_ptr<const AudioClip> clip, float gain, float pitch) {
  // Written as a negation so a NaN pitch is refused too; a zero pitch would never advance or end.
  if (!clip || clip->samples() == 0 || !(pitch > 0.0f)) return;
  Voice v;
  // Source samples per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz output steps 0.5.
  v.step = static_cast<double>(pitch) * clip->frequency() / sampleRate_;
  v.gain = gain;
  v.clip = std::move(clip);
  std::lock_guard<std::mutex> lock(mutex_);
  voices_.push_back(std::move(v));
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
  // Clamped only after summing, so voices at 0.8 and -0.5 still give 0.3.
  for (size_t k = 0; k < static_cast<size_t>(frames) * 2; ++k) out[k] = std::clamp(out[k], -1.0f, 1.0f);
}

}  // namespace cm
