// SoundController: the game's sound effects, looked up by name in the scene's sound table and
// played once on one shared audio source with a random pitch in [0.95, 1.05]. Callers use the
// static names: SoundController::sc->PlaySound(SoundController::sgate).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/SingleInstance.h"
#include "platform/Ref.h"

namespace cm {

class AudioSource;
class AudioClip;

class SoundController : public SingleInstance<SoundController> {
 public:
  struct MyAudioClip {
    int id = 0;
    std::shared_ptr<AudioClip> clip;
    std::string name = "clip";
  };

  static inline SoundController*& sc = Slot();

  static inline std::string sCollision = "collision";
  static inline std::string sCut = "cut";
  static inline std::string sfall = "fall";
  static inline std::string sboxHit = "boxHit";
  static inline std::string sstar = "star";
  static inline std::string sperfect = "perfect";
  static inline std::string sperfectf = "perfectf";
  static inline std::string scrown = "crown";
  static inline std::string splus = "plus";
  static inline std::string sgate = "gate";

  Ref<AudioSource> audio;
  std::vector<MyAudioClip> clips;

  /// Lets the game controller play sounds by name (GameHooks::PlaySound).
  void Setup() override;

  /// Plays the first entry with exactly this name; an unknown name does nothing.
  void PlaySound(const std::string& name);
  /// Plays the first entry with this id.
  void PlaySound(int id);

 private:
  void PlaySoundNow(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace cm
