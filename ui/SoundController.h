// SoundController: the game's sound effects, looked up by name in the scene's sound table and
// played once on one shared audio source with a random pitch in [0.95, 1.05] (the perfect
// chime also rises with the run of perfect passes). Callers use the static names it takes from
// SoundNames: SoundController::sc->PlaySound(SoundController::sgate).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/SoundNames.h"
#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"

namespace cm {

class AudioPlayer;
class AudioClip;

class SoundController : public SingleInstance<SoundController>, public SoundNames {
 public:
  struct MyAudioClip {
    int id = 0;
    std::shared_ptr<AudioClip> clip;
    std::string name = "clip";
  };

  static inline SoundController*& sc = Slot();

  Ref<AudioPlayer> audio;
  std::vector<MyAudioClip> clips;
  /// Consecutive perfect passes so far; the perfect chime rises a semitone for each one after
  /// the first, up to an octave.
  int perfectRun = 0;
  static constexpr int kMaxRunSemitones = 12;

  /// A gate pass (perfect or not), or a wall touch (false): counts or resets the perfect run.
  void NotePass(bool perfect);
  /// Pitch factor of the perfect chime after `run` consecutive perfect passes.
  static float RunPitch(int run);

  /// Lets the game controller play sounds by name (GameHooks::PlaySound), and every button
  /// press play the click.
  void Setup() override;
  void OnDestroy() override;

  /// Plays the first entry with exactly this name; an unknown name does nothing.
  void PlaySound(const std::string& name);
  /// Plays the first entry with this id.
  void PlaySound(int id);

 private:
  void PlaySoundNow(const std::shared_ptr<AudioClip>& clip, float pitchFactor = 1.0f);
};

}  // namespace cm
