#include "content/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/math.h"

namespace cm {

namespace {

enum class Wave { Sine, Triangle, Noise };

// One layer: a wave gliding from f0 to f1 (Hz; for noise, the centre of its band), starting at
// `at` seconds, with an attack and an exponential decay, at `gain`.
struct Layer {
  Wave wave;
  float at, seconds, f0, f1, gain;
  float decay = 10;       // 1/s
  float attack = 0.004f;  // s
  float vibrato = 0;      // depth as a fraction of the frequency, at 7 Hz
};

// A musical note's frequency, n semitones from A4.
float Note(int n) { return 440.0f * std::exp2(static_cast<float>(n) / 12.0f); }

std::vector<float> Render(std::initializer_list<Layer> layers) {
  const float rate = static_cast<float>(SoundSynth::kRate);
  float end = 0;
  for (const Layer& l : layers) end = std::max(end, l.at + l.seconds);
  std::vector<float> out(static_cast<size_t>(end * rate) + 1, 0.0f);
  uint32_t seed = 12345;
  for (const Layer& l : layers) {
    const auto start = static_cast<size_t>(l.at * rate);
    const auto n = static_cast<size_t>(l.seconds * rate);
    double phase = 0;
    // A two-pole band-pass (state-variable filter) shapes the noise round its moving centre.
    float low = 0, band = 0;
    for (size_t i = 0; i < n && start + i < out.size(); ++i) {
      const float t = static_cast<float>(i) / rate;
      const float u = t / l.seconds;
      float f = l.f0 + (l.f1 - l.f0) * u;
      if (l.vibrato > 0) f *= 1.0f + l.vibrato * std::sin(2.0f * kPI * 7.0f * t);
      phase += 2.0 * kPI * f / rate;
      float v;
      switch (l.wave) {
        case Wave::Sine: v = static_cast<float>(std::sin(phase)); break;
        case Wave::Triangle: {
          const double p = phase / (2.0 * kPI);
          v = static_cast<float>(4.0 * std::fabs(p - std::floor(p + 0.5)) - 1.0);
          break;
        }
        case Wave::Noise:
        default: {
          seed = seed * 1664525u + 1013904223u;
          const float white = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
          const float k = 2.0f * std::sin(kPI * std::min(f, rate * 0.2f) / rate);
          low += k * band;
          const float high = white - low - 0.7f * band;
          band += k * high;
          v = band;
          break;
        }
      }
      const float rise = l.attack > 0 ? std::min(1.0f, t / l.attack) : 1.0f;
      // The tail eases to zero over the layer's last 15 %, so no layer ends on a step.
      const float tail = std::min(1.0f, (1.0f - u) / 0.15f);
      out[start + i] += l.gain * v * rise * std::exp(-l.decay * t) * tail;
    }
  }
  // Every clip peaks at the same level, a little under -3 dBFS.
  float peak = 0;
  for (float s : out) peak = std::max(peak, std::fabs(s));
  if (peak > 0)
    for (float& s : out) s *= SoundSynth::kPeak / peak;
  return out;
}

}  // namespace

std::shared_ptr<AudioClip> SoundSynth::Make(const std::string& name) {
  using W = Wave;
  std::vector<float> s;
  if (name == "cut") {
    // A swish that falls in pitch, a bright edge and a click at the start.
    s = Render({{W::Noise, 0, 0.2f, 4200, 900, 1.6f, 12, 0.015f},
                {W::Sine, 0, 0.14f, 2300, 1700, 0.22f, 26},
                {W::Noise, 0, 0.012f, 6000, 6000, 0.9f, 0, 0.0005f}});
  } else if (name == "collision") {
    // A low thump with a dull knock and a burst of dark noise.
    s = Render({{W::Sine, 0, 0.42f, 150, 55, 1.0f, 8, 0.002f},
                {W::Triangle, 0, 0.14f, 330, 250, 0.35f, 24},
                {W::Noise, 0, 0.09f, 700, 300, 1.2f, 35, 0.001f}});
  } else if (name == "gate") {
    // Two soft bell notes, a fifth apart, over a light tick.
    s = Render({{W::Sine, 0, 0.3f, Note(10), Note(10), 0.8f, 11},
                {W::Sine, 0, 0.2f, Note(22), Note(22), 0.18f, 18},
                {W::Sine, 0.075f, 0.34f, Note(17), Note(17), 0.8f, 10},
                {W::Sine, 0.075f, 0.2f, Note(29), Note(29), 0.15f, 18},
                {W::Noise, 0, 0.01f, 5000, 5000, 0.5f, 0, 0.0005f}});
  } else if (name == "fall") {
    // The result screen drops in: a falling whoop with a breath of air.
    s = Render({{W::Triangle, 0, 0.5f, 720, 230, 0.8f, 3.5f, 0.01f, 0.015f},
                {W::Sine, 0, 0.5f, 360, 115, 0.4f, 4},
                {W::Noise, 0, 0.3f, 2000, 600, 0.9f, 9, 0.03f}});
  } else if (name == "boxHit") {
    // A hollow wooden knock.
    s = Render({{W::Sine, 0, 0.16f, 240, 185, 1.0f, 26, 0.001f},
                {W::Triangle, 0, 0.06f, 640, 560, 0.4f, 55},
                {W::Noise, 0, 0.015f, 3000, 3000, 0.8f, 0, 0.0005f}});
  } else if (name == "star") {
    // A quick rising arpeggio with a shimmer over it.
    s = Render({{W::Sine, 0.00f, 0.26f, Note(15), Note(15), 0.7f, 9},
                {W::Sine, 0.06f, 0.26f, Note(19), Note(19), 0.7f, 9},
                {W::Sine, 0.12f, 0.26f, Note(22), Note(22), 0.7f, 9},
                {W::Sine, 0.18f, 0.36f, Note(27), Note(27), 0.8f, 7},
                {W::Sine, 0.18f, 0.36f, Note(39), Note(39), 0.12f, 10, 0.02f, 0.01f}});
  } else if (name == "perfect") {
    // A bright major chord rolled upward.
    s = Render({{W::Triangle, 0.00f, 0.3f, Note(3), Note(3), 0.55f, 8},
                {W::Triangle, 0.05f, 0.3f, Note(7), Note(7), 0.55f, 8},
                {W::Triangle, 0.10f, 0.34f, Note(10), Note(10), 0.6f, 7},
                {W::Sine, 0.10f, 0.34f, Note(22), Note(22), 0.15f, 10}});
  } else if (name == "perfectf") {
    // A bell: a clear note, its octave, a faint inharmonic partial and a sparkle on top.
    s = Render({{W::Sine, 0, 0.5f, Note(15), Note(15), 0.8f, 6},
                {W::Sine, 0, 0.36f, Note(27), Note(27), 0.3f, 9},
                {W::Sine, 0, 0.24f, Note(15) * 2.76f, Note(15) * 2.76f, 0.12f, 14},
                {W::Noise, 0, 0.012f, 7000, 7000, 0.35f, 0, 0.0005f}});
  } else if (name == "crown") {
    // A glide upward with a twinkle of high notes.
    s = Render({{W::Sine, 0, 0.34f, Note(12), Note(24), 0.7f, 5, 0.01f},
                {W::Sine, 0.12f, 0.2f, Note(31), Note(31), 0.25f, 14},
                {W::Sine, 0.2f, 0.24f, Note(36), Note(36), 0.22f, 12},
                {W::Triangle, 0, 0.34f, Note(0), Note(12), 0.25f, 6, 0.01f}});
  } else if (name == "plus") {
    // A short upward pop with a click.
    s = Render({{W::Sine, 0, 0.13f, 520, 1000, 1.0f, 16, 0.002f},
                {W::Sine, 0.03f, 0.1f, 1560, 2000, 0.2f, 25},
                {W::Noise, 0, 0.01f, 4000, 4000, 0.6f, 0, 0.0005f}});
  } else if (name == "click") {
    // A button press: a short soft tap, a dull body under a muted tick, well below the effects.
    s = Render({{W::Sine, 0, 0.035f, 1250, 900, 1.0f, 90, 0.001f},
                {W::Noise, 0, 0.008f, 3200, 2400, 0.5f, 0, 0.0005f}});
    for (float& v : s) v *= kClickPeak / kPeak;
  } else {
    s = Render({{W::Sine, 0, 0.05f, 440, 440, 1.0f, 30}});
  }
  return AudioClip::Create(name, 1, kRate, std::move(s));
}

}  // namespace cm
