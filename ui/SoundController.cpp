#include "ui/SoundController.h"

#include "game/GameHooks.h"
#include "platform/AudioSource.h"
#include "platform/Log.h"
#include "platform/Random.h"

namespace cm {

void SoundController::Setup() {
  GameHooks::PlaySound = [](const std::string& name) {
    if (sc) sc->PlaySound(name);
  };
}

void SoundController::PlaySound(const std::string& name) {
  for (const MyAudioClip& entry : clips) {
    if (entry.name != name) continue;
    Log::Info("playing sound: " + name);
    PlaySoundNow(entry.clip);
    return;
  }
}

void SoundController::PlaySound(int id) {
  for (const MyAudioClip& entry : clips) {
    if (entry.id != id) continue;
    PlaySoundNow(entry.clip);
    return;
  }
}

void SoundController::PlaySoundNow(const std::shared_ptr<AudioClip>& clip) {
  audio->pitch = Random::Range(0.95f, 1.05f);
  audio->PlayOnce(clip);
}

}  // namespace cm
