// SoundTable: every sound effect of the game, one row each (its name, its synthesis, its level),
// and the "Sound" object built from it: one shared source and the sound controller's clip table
// with a clip for every row, in row order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/SoundSynth.h"

namespace cm {

class SoundController;

class SoundTable {
 public:
  struct Sound {
    /// One of SoundNames' names.
    const std::string* name;
    std::vector<SoundSynth::Layer> layers;
    float peak = SoundSynth::kPeak;
    /// Nothing in the game plays it; the table holds it all the same.
    bool unplayed = false;
  };

  static const std::vector<Sound>& All();
  /// The synthesised clip of one row.
  static std::shared_ptr<AudioClip> Make(const Sound& sound);
  /// Creates the object; its controller registers itself at set-up.
  static SoundController* Build();
};

}  // namespace cm
