// SoundSynth: the game's ten sound effects and the button click, synthesised (no sound files are shipped).
//
// Each effect is a few layers (docs/ART.md): a body (a tone or a low thump), and a click,
// a swish of filtered noise or a shimmer of high partials over it. Every clip is short (under
// 0.6 s), starts and ends without a step and is scaled so its peak sits at kPeak (-3 dBFS); the
// button click, softer, at kClickPeak.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"

namespace cm {

class SoundSynth {
 public:
  static constexpr int kRate = 22050;
  /// Peak of every clip: 10^(-3/20), a little under it.
  static constexpr float kPeak = 0.7f;
  /// Peak of the button click, a soft one: about -12 dBFS.
  static constexpr float kClickPeak = 0.25f;
  /// The clip for one of SoundController's names ("cut", "gate", ...); a short blip for others.
  static std::shared_ptr<AudioClip> Make(const std::string& name);
};

}  // namespace cm
