// SoundSynth: the synthesiser of the game's sound effects (no sound files are shipped); each
// effect's layers are its row in the sound table (SoundTable).
//
// Each effect is a few layers (docs/ART.md): a body (a tone or a low thump), and a click,
// a swish of filtered noise or a shimmer of high partials over it. Every clip is short (under
// 0.6 s), starts and ends without a step and is scaled so its peak sits at kPeak (-3 dBFS); the
// button click, softer, at kClickPeak.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace cm {

class SoundSynth {
 public:
  static constexpr int kRate = 22050;
  /// Peak of every clip: 10^(-3/20), a little under it.
  static constexpr float kPeak = 0.7f;
  /// Peak of the button click, a soft one: about -12 dBFS.
  static constexpr float kClickPeak = 0.25f;

  enum class Wave { Sine, Triangle, Noise };

  /// One layer: a wave gliding from f0 to f1 (Hz; for noise, the centre of its band), starting at
  /// `at` seconds, with an attack and an exponential decay, at `gain`.
  struct Layer {
    Wave wave;
    float at, seconds, f0, f1, gain;
    float decay = 10;       // 1/s
    float attack = 0.004f;  // s
    float vibrato = 0;      // depth as a fraction of the frequency, at 7 Hz
  };

  /// A musical note's frequency, n semitones from A4.
  static float Note(int n);
  /// The clip `name`: its layers summed, each easing out at its end, the whole scaled so its
  /// peak sits at `peak`.
  static std::shared_ptr<AudioClip> Make(const std::string& name, const std::vector<Layer>& layers,
                                         float peak = kPeak);
};

}  // namespace cm
