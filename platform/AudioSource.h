// AudioSource: plays clips into the installed mixer. PlayOneShot starts a voice that overlaps
// whatever is playing and keeps the pitch and volume the source had when it started.
// Without an audio output (AudioMixer::current() null) playing does nothing.
#pragma once

#include <memory>

#include "platform/AudioClip.h"
#include "platform/Behaviour.h"

namespace cm {

class AudioSource : public BehaviourT<AudioSource> {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool mute = false;

  void PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
  /// Plays `clip` once (as a one-shot).
  void Play();
  void Stop();
  /// One-shots started by this source, counted (the mixer does not report per-source voices).
  int playCount() const { return playCount_; }

 private:
  int playCount_ = 0;
};

}  // namespace cm
