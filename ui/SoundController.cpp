/*
 * Finds a clip by name or id and plays it through PlaySoundNow, which applies the sound setting
 * and the pitch. Setup connects the game hook and button presses to whichever instance is current.
 */
#include "ui/SoundController.h"

#include <algorithm>
#include <cmath>

#include "game/GameHooks.h"
#include "game/Progress.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/widgets/Button.h"

namespace cm {

void SoundController::Setup() {
  GameHooks::PlaySound = [](const std::string& name) {
    if (sc) sc->PlaySound(name);
  };
  Button::onAnyPress = [] {
    if (sc) sc->PlaySound(SoundController::sclick);
  };
}

void SoundController::OnDestroy() {
  // Only the current instance clears the handler, so a replaced one leaves it in place.
  if (sc == this) Button::onAnyPress = nullptr;
}

void SoundController::PlaySound(const std::string& name) {
  for (const MyAudioClip& entry : clips) {
    if (entry.name != name) continue;
    Log::Info("playing sound: " + name);
    // The pitch reads perfectRun as it stands, so NotePass must come before the chime for this
    // pass to count.
    PlaySoundNow(entry.clip, name == sperfectf ? RunPitch(perfectRun) : 1.0f);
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

void SoundController::NotePass(bool perfect) { perfectRun = perfect ? perfectRun + 1 : 0; }

float SoundController::RunPitch(int run) {
  // Runs of 0 and 1 give no rise, a run of 4 gives 3 semitones (about 1.19), and 13 or more stays
  // at double pitch.
  const int semitones = std::clamp(run - 1, 0, kMaxRunSemitones);
  return std::exp2(static_cast<float>(semitones) / 12.0f);
}

void SoundController::PlaySoundNow(const std::shared_ptr<AudioClip>& clip, float pitchFactor) {
  if (!Progress::sound) return;  // switched off in the settings
  audio->pitch = Random::Range(0.95f, 1.05f) * pitchFactor;
  audio->PlayOnce(clip);
}

}  // namespace cm
