// The synthesised sound table: one clip for each of the game's ten sound names, each rendered
// through the mixer the way the game plays it.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/SoundSynth.h"
#include "platform/audio/AudioMixer.h"

namespace cm {
namespace {

const char* const kNames[] = {"collision", "cut", "fall", "boxHit", "star", "perfect", "perfectf", "crown", "plus", "gate"};

float Peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
  float p = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::fabs(s[i]));
  return p;
}

float Rms(const std::vector<float>& s) {
  double e = 0;
  for (float v : s) e += static_cast<double>(v) * v;
  return s.empty() ? 0.0f : static_cast<float>(std::sqrt(e / static_cast<double>(s.size())));
}

TEST(Sounds, TenNamedClipsThatAreShortAudibleAndInRange) {
  const float minus3dB = std::pow(10.0f, -3.0f / 20.0f);
  std::set<std::vector<float>> distinct;
  for (const char* n : kNames) {
    SCOPED_TRACE(n);
    auto clip = SoundSynth::Make(n);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), n);
    EXPECT_EQ(clip->frequency(), SoundSynth::kRate);
    EXPECT_GT(clip->length(), 0.08f);
    EXPECT_LT(clip->length(), 0.6f);
    const auto& s = clip->data();
    EXPECT_LE(Peak(s), minus3dB) << "peaks at -3 dBFS or lower";
    EXPECT_GT(Peak(s), 0.5f) << "every clip is as loud as the others";
    EXPECT_GT(Rms(s), 0.05f) << "not a lone spike";
    // Starts and ends on silence: no click at either edge.
    EXPECT_LT(std::fabs(s.front()), 0.05f);
    const size_t tail = static_cast<size_t>(0.003f * SoundSynth::kRate);
    EXPECT_LT(Peak(s, s.size() - tail), 0.02f);
    distinct.insert(s);
  }
  EXPECT_EQ(distinct.size(), 10u);
}

// Each sound through the mixer at the pitches the game draws (and an octave up, the top of the
// perfect run): it lasts its length over the pitch, is heard, and stays below full scale.
TEST(Sounds, EachRendersThroughTheMixerAtEveryPitchTheGameUses) {
  constexpr int kOut = 44100;
  for (const char* n : kNames) {
    auto clip = SoundSynth::Make(n);
    for (float pitch : {0.95f, 1.0f, 1.05f, 2.1f}) {
      SCOPED_TRACE(std::string(n) + " at " + std::to_string(pitch));
      AudioMixer mixer(kOut);
      mixer.Play(clip, 0.8f, pitch);
      std::vector<float> buf;
      std::vector<float> block(2 * 256);
      int frames = 0;
      while (mixer.voiceCount() > 0 && frames < 4 * kOut) {
        mixer.Mix(block.data(), 256);
        buf.insert(buf.end(), block.begin(), block.end());
        frames += 256;
      }
      const float expected = clip->length() / pitch;
      EXPECT_NEAR(static_cast<float>(frames) / kOut, expected, 256.0f / kOut + 1e-3f);
      EXPECT_LT(Peak(buf), 1.0f);
      EXPECT_GT(Peak(buf), 0.3f);
      EXPECT_GT(Rms(buf), 0.03f);
    }
  }
}

// The button click: short and soft, well under every effect it may overlap, without a step at
// either end; through the mixer, pressed many times over a loud effect, the limiter keeps the
// sum below full scale.
TEST(Sounds, TheButtonClickIsShortSoftAndStaysUnderTheLimiter) {
  auto click = SoundSynth::Make("click");
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->name(), "click");
  EXPECT_LT(click->length(), 0.06f);
  EXPECT_GT(click->length(), 0.01f);
  const auto& s = click->data();
  EXPECT_LE(Peak(s), 0.5f * SoundSynth::kPeak) << "louder than soft";
  EXPECT_GT(Peak(s), 0.1f) << "too quiet to hear";
  EXPECT_LT(std::fabs(s.front()), 0.05f);
  EXPECT_LT(Peak(s, s.size() - static_cast<size_t>(0.002f * SoundSynth::kRate)), 0.02f);
  for (const char* n : kNames) EXPECT_NE(SoundSynth::Make(n)->data(), s) << n;

  AudioMixer mixer(44100);
  mixer.Play(SoundSynth::Make("collision"), 1.0f, 1.0f);
  for (int i = 0; i < AudioMixer::kMaxCopies; ++i) mixer.Play(click, 1.0f, 1.0f);
  std::vector<float> block(2 * 2048);
  mixer.Mix(block.data(), 2048);
  EXPECT_LT(Peak(block), 1.0f);
  EXPECT_GT(Peak(block), SoundSynth::kPeak) << "the click adds nothing to the effect";
}

}  // namespace
}  // namespace cm
