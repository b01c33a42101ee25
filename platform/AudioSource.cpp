#include "platform/AudioSource.h"

#include "platform/AudioMixer.h"

namespace cm {

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) return;
  ++playCount_;
  lastPlayed_ = c;
  if (mute) return;
  if (AudioMixer* m = AudioMixer::current()) m->Play(c, volume * volumeScale, pitch);
}

void AudioSource::Play() { PlayOneShot(clip); }

void AudioSource::Stop() {
  if (AudioMixer* m = AudioMixer::current()) m->StopAll();
}

}  // namespace cm
