// SoundTable: the "Sound" object, one shared source and the sound controller's clip table with a
// synthesised clip for every sound the game plays.
#pragma once

namespace cm {

class SoundController;

class SoundTable {
 public:
  /// Creates the object; its controller registers itself at set-up.
  static SoundController* Build();
};

}  // namespace cm
