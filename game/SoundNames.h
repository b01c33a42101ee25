// SoundNames: the name of every sound effect, the key its clip has in the sound table (content's
// SoundTable, which synthesises each). SoundController takes them as its own, so interface code
// plays SoundController::sgate; game code, below the interface, plays SoundNames::sgate through
// GameHooks::PlaySound. No caller spells a name itself.
#pragma once

#include <string>

namespace cm {

struct SoundNames {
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
  /// The soft click of every button press.
  static inline std::string sclick = "click";
};

}  // namespace cm
