/*
 * Hands clips to the installed mixer with volume times volumeScale as the gain.
 */
#include "platform/audio/AudioPlayer.h"

#include "platform/audio/AudioMixer.h"

namespace cm {

void AudioPlayer::PlayOnce(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!c) return;
  // Counted before the mute check, so muted requests register too; null clips do not.
  ++playCount_;
  lastPlayed_ = c;
  if (mute) return;
  if (AudioMixer* m = AudioMixer::current()) m->Play(c, volume * volumeScale, pitch);
}

void AudioPlayer::Play() { PlayOnce(clip); }

void AudioPlayer::Stop() {
  if (AudioMixer* m = AudioMixer::current()) m->StopAll();
}

}  // namespace cm
