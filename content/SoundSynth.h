// SoundSynth: the game's ten sound effects, synthesised (no sound files are shipped).
#pragma once

#include <memory>
#include <string>

#include "platform/AudioClip.h"

namespace cm {

class SoundSynth {
 public:
  static constexpr int kRate = 22050;
  /// The clip for one of SoundController's names ("cut", "gate", ...); a short blip for others.
  static std::shared_ptr<AudioClip> Make(const std::string& name);
};

}  // namespace cm
