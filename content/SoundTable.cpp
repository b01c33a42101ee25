#include "content/SoundTable.h"

#include <string>

#include "content/SoundSynth.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/SceneObject.h"
#include "ui/SoundController.h"

namespace cm {

SoundController* SoundTable::Build() {
  SceneObject* soundObj = SceneObject::Create("Sound");
  soundObj->SetShown(false);
  AudioPlayer* src = soundObj->AddBehaviour<AudioPlayer>();
  src->volume = 0.8f;
  SoundController* sound = soundObj->AddBehaviour<SoundController>();
  sound->audio = src;
  int id = 0;
  for (const std::string* n : {&SoundController::sCollision, &SoundController::sCut, &SoundController::sfall,
                               &SoundController::sboxHit, &SoundController::sstar, &SoundController::sperfect,
                               &SoundController::sperfectf, &SoundController::scrown, &SoundController::splus,
                               &SoundController::sgate, &SoundController::sclick})
    sound->clips.push_back({id++, SoundSynth::Make(*n), *n});
  soundObj->SetShown(true);
  return sound;
}

}  // namespace cm
