/*
 * Turns a list of layers into a mono clip. Render adds each layer's wave, shaped by its envelope,
 * into one buffer and scales the sum to kPeak; Make then rescales it if another peak is asked for
 * and hands the samples to AudioClip.
 */
#include "content/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/math/math.h"

namespace cm {

namespace {

using Wave = SoundSynth::Wave;
using Layer = SoundSynth::Layer;

std::vector<float> Render(const std::vector<Layer>& layers) {
  const float rate = static_cast<float>(SoundSynth::kRate);
  float end = 0;
  for (const Layer& l : layers) end = std::max(end, l.at + l.seconds);
  // The extra sample keeps the buffer from being empty: 0.5 s gives 11025 + 1 samples, no layers
  // give one zero.
  std::vector<float> out(static_cast<size_t>(end * rate) + 1, 0.0f);
  // A fixed seed makes each clip come out the same every time; it runs on across layers, so two
  // noise layers differ.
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
      // Phase is summed step by step because f moves: with sin(2 pi f t), a glide from 150 to 55
      // Hz would reach 150 - 2 * 95 = -40 Hz at its end.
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
          // The centre is capped at a fifth of the rate, 4410 Hz, to keep the filter stable, so a
          // 6000 Hz layer is filtered as 4410.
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
  // A silent clip is left as it is, since scaling would divide by zero.
  if (peak > 0)
    for (float& s : out) s *= SoundSynth::kPeak / peak;
  return out;
}

}  // namespace

float SoundSynth::Note(int n) { return 440.0f * std::exp2(static_cast<float>(n) / 12.0f); }

std::shared_ptr<AudioClip> SoundSynth::Make(const std::string& name, const std::vector<Layer>& layers, float peak) {
  std::vector<float> s = Render(layers);
  if (peak != kPeak)
    for (float& v : s) v *= peak / kPeak;
  return AudioClip::Create(name, 1, kRate, std::move(s));
}

}  // namespace cm
