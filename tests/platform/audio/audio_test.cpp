#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/AudioPlayer.h"
#include "platform/core/Engine.h"
#include "platform/headless/HeadlessAudio.h"

using namespace cm;

namespace {

std::shared_ptr<AudioClip> Ramp(const std::string& name, int frames, int rate) {
  std::vector<float> s(frames);
  for (int i = 0; i < frames; ++i) s[i] = 0.5f * std::sin(0.05f * i) + 0.001f * i;
  return AudioClip::Create(name, 1, rate, s);
}

// Linear-interpolated reading of a mono clip at fractional frame `pos`; 0 past the end.
float Read(const AudioClip& c, double pos) {
  auto i = static_cast<int>(std::floor(pos));
  if (i >= c.samples()) return 0.0f;
  float t = static_cast<float>(pos - i);
  float a = c.data()[i], b = i + 1 < c.samples() ? c.data()[i + 1] : 0.0f;
  return a + (b - a) * t;
}

}  // namespace

TEST(Audio, OverlappingOneShotsKeepThePitchTheyStartedWith) {
  Engine engine;
  HeadlessAudio out(44100);
  out.SetCapture(true);
  AudioPlayer* src = SceneObject::Create("sound")->AddBehaviour<AudioPlayer>();
  auto a = Ramp("cut", 300, 22050);   // half the output rate: step = pitch / 2
  auto b = Ramp("gate", 200, 48000);

  src->volume = 0.8f;
  src->pitch = 1.05f;
  src->PlayOnce(a);
  out.Render(100);
  src->pitch = 0.95f;  // the first voice keeps 1.05
  src->PlayOnce(b, 0.5f);
  out.Render(700);
  ASSERT_EQ(out.output().size(), 1600u);

  // The mixer steps by the float pitch the source held.
  const double stepA = double(1.05f) * 22050 / 44100, stepB = double(0.95f) * 48000 / 44100;
  for (int n = 0; n < 800; ++n) {
    float expected = 0.8f * Read(*a, n * stepA);
    if (n >= 100) expected += 0.8f * 0.5f * Read(*b, (n - 100) * stepB);
    ASSERT_NEAR(out.output()[n * 2], expected, 1e-6f) << "frame " << n;
    ASSERT_NEAR(out.output()[n * 2 + 1], expected, 1e-6f) << "frame " << n;
  }
  EXPECT_EQ(out.mixer().voiceCount(), 0) << "both clips ended";
  EXPECT_EQ(src->playCount(), 2);
}

TEST(Audio, StereoClipsKeepTheirChannelsAndLoudSumsStayBelowFullScale) {
  AudioMixer mixer(1000);
  auto st = AudioClip::Create("st", 2, 1000, {0.1f, -0.2f, 0.3f, -0.4f});
  auto loud = AudioClip::Create("loud", 1, 1000, {0.9f, 0.9f});
  mixer.Play(st, 1, 1);
  mixer.Play(loud, 1, 1);
  mixer.Play(loud, 1, 1);
  float buf[6];
  mixer.Mix(buf, 3);
  // 0.1 + 1.8, -0.2 + 1.8, 0.3 + 1.8, -0.4 + 1.8: limited below 1, the louder sum still louder.
  EXPECT_FLOAT_EQ(buf[0], AudioMixer::Limit(1.9f));
  EXPECT_FLOAT_EQ(buf[1], AudioMixer::Limit(1.6f));
  EXPECT_FLOAT_EQ(buf[2], AudioMixer::Limit(2.1f));
  EXPECT_FLOAT_EQ(buf[3], AudioMixer::Limit(1.4f));
  EXPECT_GT(buf[2], buf[0]);
  EXPECT_GT(buf[0], buf[1]);
  EXPECT_GT(buf[1], buf[3]);
  for (int k = 0; k < 4; ++k) EXPECT_LT(buf[k], 1.0f);
  EXPECT_FLOAT_EQ(buf[4], 0.0f);  // all ended
  EXPECT_FLOAT_EQ(buf[5], 0.0f);
  mixer.Play(st, 1, 1);
  mixer.Mix(buf, 2);
  EXPECT_FLOAT_EQ(buf[0], 0.1f);
  EXPECT_FLOAT_EQ(buf[1], -0.2f);
  EXPECT_FLOAT_EQ(buf[2], 0.3f);
  EXPECT_FLOAT_EQ(buf[3], -0.4f);
  EXPECT_THROW(AudioClip::Create("bad", 2, 1000, {0.1f, 0.2f, 0.3f}), std::invalid_argument);
}

// The limiter's curve over a range of sums: the identity up to the knee, then increasing,
// continuous at the knee, odd, and below full scale even for sums far beyond it.
TEST(Audio, LimiterIsTheIdentityUpToTheKneeAndNeverReachesFullScale) {
  const float k = AudioMixer::kKnee;
  for (float x : {0.0f, 0.05f, 0.3f, k * 0.999f, k}) {
    EXPECT_FLOAT_EQ(AudioMixer::Limit(x), x);
    EXPECT_FLOAT_EQ(AudioMixer::Limit(-x), -x);
  }
  EXPECT_NEAR(AudioMixer::Limit(k + 1e-4f), k + 1e-4f, 1e-6f) << "a kink at the knee";
  float last = k;
  for (float x = k + 0.01f; x < 1e4f; x *= 1.1f) {
    const float y = AudioMixer::Limit(x);
    ASSERT_GT(y, last) << x;
    ASSERT_LT(y, 1.0f) << x;
    ASSERT_FLOAT_EQ(AudioMixer::Limit(-x), -y) << x;
    last = y;
  }
  EXPECT_LT(AudioMixer::Limit(1e30f), 1.0f);
}

// However often one sound is played at once, at most kMaxCopies of it sound together; other
// sounds still start, and once a copy ends the sound can start again.
TEST(Audio, CopiesOfOneSoundAreCapped) {
  AudioMixer mixer(1000);
  auto crash = AudioClip::Create("crash", 1, 1000, std::vector<float>(10, 0.5f));
  auto other = AudioClip::Create("other", 1, 1000, std::vector<float>(10, 0.1f));
  for (int i = 0; i < 8; ++i) mixer.Play(crash, 1, 1);
  EXPECT_EQ(mixer.voiceCount(), AudioMixer::kMaxCopies);
  mixer.Play(other, 1, 1);
  EXPECT_EQ(mixer.voiceCount(), AudioMixer::kMaxCopies + 1);
  float buf[2];
  mixer.Mix(buf, 1);
  EXPECT_FLOAT_EQ(buf[0], AudioMixer::Limit(0.5f * AudioMixer::kMaxCopies + 0.1f));
  std::vector<float> rest(40);
  mixer.Mix(rest.data(), 20);
  EXPECT_EQ(mixer.voiceCount(), 0);
  mixer.Play(crash, 1, 1);
  EXPECT_EQ(mixer.voiceCount(), 1);
}

TEST(Audio, WithoutAnOutputPlayingIsSilentAndTheEngineMixesEachFrame) {
  Engine engine;
  AudioPlayer* src = SceneObject::Create("sound")->AddBehaviour<AudioPlayer>();
  ASSERT_EQ(AudioMixer::current(), nullptr);
  src->PlayOnce(Ramp("x", 10, 44100));
  EXPECT_EQ(src->playCount(), 1);

  HeadlessAudio out(44100);
  engine.AddSystem(&out);
  out.SetCapture(true);
  src->PlayOnce(Ramp("y", 44100, 44100));
  engine.RunFrames(3, 0.02f);  // 3 x 882 frames
  EXPECT_EQ(out.output().size(), 3u * 882 * 2);
  EXPECT_EQ(out.mixer().voiceCount(), 1);
  engine.RemoveSystem(&out);
}
