// AudioPlayer: plays clips into the installed mixer. PlayOnce starts a voice that overlaps
// whatever is playing and keeps the pitch and volume the source had when it started.
// Without an audio output (AudioMixer::current() null) playing does nothing.
#pragma once

#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace cm {

class AudioPlayer : public BehaviourT<AudioPlayer> {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  float pitch = 1.0f;
  bool mute = false;

  void PlayOnce(const std::shared_ptr<AudioClip>& c, float volumeScale = 1.0f);
  /// Plays `clip` once (as a one-shot).
  void Play();
  /// Stops every voice of the mixer (the game has one shared source).
  void Stop();
  /// One-shots asked of this source, with or without an audio output (for tests).
  int playCount() const { return playCount_; }
  /// The clip of the last one-shot asked for (null before any).
  const std::shared_ptr<AudioClip>& lastPlayed() const { return lastPlayed_; }

 private:
  int playCount_ = 0;
  std::shared_ptr<AudioClip> lastPlayed_;
};

}  // namespace cm
