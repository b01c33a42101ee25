#include "content/SoundSynth.h"

#include "platform/math.h"

#include <cmath>
#include <vector>


namespace cm {

namespace {

struct Voice {
  float f0, f1;      // frequency glide, Hz
  float seconds;
  float noise;       // 0 pure tone .. 1 noise
  float decay;       // exponential decay rate, 1/s
};

std::vector<float> Render(std::initializer_list<Voice> voices, float gap = 0) {
  std::vector<float> out;
  uint32_t seed = 12345;
  float at = 0;
  for (const Voice& v : voices) {
    size_t start = static_cast<size_t>(at * SoundSynth::kRate);
    size_t n = static_cast<size_t>(v.seconds * SoundSynth::kRate);
    if (out.size() < start + n) out.resize(start + n, 0.0f);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / SoundSynth::kRate;
      float f = v.f0 + (v.f1 - v.f0) * (t / v.seconds);
      phase += 2.0 * kPI * f / SoundSynth::kRate;
      seed = seed * 1664525u + 1013904223u;
      float noise = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
      float tone = static_cast<float>(std::sin(phase));
      float env = std::exp(-v.decay * t) * std::fmin(1.0f, t * 400.0f);  // 2.5 ms attack
      out[start + i] += 0.5f * env * (tone * (1 - v.noise) + noise * v.noise);
    }
    at += v.seconds + gap;
  }
  return out;
}

}  // namespace

std::shared_ptr<AudioClip> SoundSynth::Make(const std::string& name) {
  std::vector<float> s;
  if (name == "cut") s = Render({{900, 300, 0.12f, 0.7f, 25}});
  else if (name == "collision") s = Render({{120, 60, 0.45f, 0.5f, 6}});
  else if (name == "gate") s = Render({{660, 660, 0.08f, 0, 20}, {990, 990, 0.12f, 0, 15}});
  else if (name == "fall") s = Render({{500, 150, 0.5f, 0.1f, 4}});
  else if (name == "boxHit") s = Render({{200, 140, 0.15f, 0.3f, 18}});
  else if (name == "star") s = Render({{1200, 1800, 0.3f, 0, 6}});
  else if (name == "perfect") s = Render({{523, 523, 0.1f, 0, 10}, {659, 659, 0.1f, 0, 10}, {784, 784, 0.2f, 0, 8}});
  else if (name == "perfectf") s = Render({{784, 1046, 0.25f, 0, 8}});
  else if (name == "crown") s = Render({{880, 1320, 0.2f, 0.05f, 9}});
  else if (name == "plus") s = Render({{440, 880, 0.15f, 0, 12}});
  else s = Render({{440, 440, 0.05f, 0, 30}});
  return AudioClip::Create(name, 1, kRate, std::move(s));
}

}  // namespace cm
