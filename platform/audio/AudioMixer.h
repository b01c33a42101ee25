// AudioMixer: the voices now sounding, mixed into interleaved stereo float frames.
//
// A voice plays a clip once from its start. Its step through the clip is fixed when it starts:
// pitch * clip rate / output rate source frames per output frame, read with linear
// interpolation (out = s[i] + (s[i+1] - s[i]) * f, s past the end = 0), times its gain. A voice
// ends once its position passes the clip's last frame. A mono clip plays on both channels.
// The sum goes through a soft limiter: unchanged up to kKnee, then bent smoothly toward full
// scale, which it never reaches, so overlapping sounds never clip. At most kMaxCopies voices of
// one clip sound at once; a further Play of it is dropped. Play and Mix may be called from
// different threads.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace cm {

class AudioMixer {
 public:
  explicit AudioMixer(int sampleRate = 44100) : sampleRate_(sampleRate) {}

  /// Sums up to this magnitude pass the limiter unchanged.
  static constexpr float kKnee = 0.7f;
  /// Voices of one clip that may sound at once.
  static constexpr int kMaxCopies = 3;
  /// The limiter's curve: odd, increasing, the identity on [-kKnee, kKnee], below 1 in magnitude.
  static float Limit(float x);

  int sampleRate() const { return sampleRate_; }
  void Play(std::shared_ptr<const AudioClip> clip, float gain, float pitch);
  void StopAll();
  /// Mixes `frames` stereo frames into `out` (overwriting it), advancing every voice.
  void Mix(float* out, int frames);
  int voiceCount() const;

  /// The mixer sources play into; null when there is no audio output (silent).
  static AudioMixer* current() { return current_; }
  static void Install(AudioMixer* m) { current_ = m; }
  static void Uninstall(AudioMixer* m) {
    if (current_ == m) current_ = nullptr;
  }

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;
    double step = 1;
    float gain = 1;
  };
  int sampleRate_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  static inline AudioMixer* current_ = nullptr;
};

}  // namespace cm
