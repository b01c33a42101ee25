/*
 * Play goes through PlayOnce, which records the request before deciding whether to forward it to
 * the installed mixer, so muted requests are recorded too.
 */
#include "platform/AudioSource.h"

#include "platform/AudioMixer.h"

namespace cm {

void AudioSource::PlayOnce(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) return;
  ++playCount_;
  lastPlayed_ = c;
  if (mute) return;
  if (AudioMixer* m = AudioMixer::current()) m->Play(c, volume * volumeScale, pitch);
}

void AudioSource::Play() { PlayOnce(clip); }

void AudioSource::Stop() {
  if (AudioMixer* m = AudioMixer::current()) m->StopAll();
}

}  // namespace cm
