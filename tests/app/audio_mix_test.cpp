// What the game sounds like at its own pace: every effect of an autoplay run of all the levels,
// at the fixed frame time, mixed as the audio device would mix it. It never reaches full scale
// and the soft limiter hardly ever has to bend it. (The window suite's disk-audio test covers
// the other end: one level played flat out, its sounds piled up, still never clipping.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "game/Vars.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace cm {
namespace {

// The device's part: each frame, mix the frame's worth of audio and keep only its measures.
struct MixMeter : EngineSystem {
  AudioMixer mixer{22050};
  std::vector<float> scratch;
  double pending = 0;
  float peak = 0;
  long long samples = 0, overKnee = 0;
  int mostVoices = 0;
  MixMeter() { AudioMixer::Install(&mixer); }
  ~MixMeter() override { AudioMixer::Uninstall(&mixer); }
  void Render() override {
    mostVoices = std::max(mostVoices, mixer.voiceCount());
    pending += static_cast<double>(Time::unscaledDeltaTime()) * mixer.sampleRate();
    const double whole = std::floor(pending + 1e-3);
    pending -= whole;
    const int frames = static_cast<int>(whole);
    if (frames <= 0) return;
    scratch.resize(static_cast<size_t>(frames) * 2);
    mixer.Mix(scratch.data(), frames);
    for (float v : scratch) {
      peak = std::max(peak, std::fabs(v));
      overKnee += std::fabs(v) > AudioMixer::kKnee;
    }
    samples += static_cast<long long>(scratch.size());
  }
};

TEST(AudioMix, AtTheGamesPaceEveryLevelsMixStaysClearOfTheLimiter) {
  Log::SetEcho(std::getenv("CARVEMOOR_E2E_LOG") != nullptr);
  Engine engine;
  MixMeter meter;
  engine.AddSystem(&meter);
  GameApp app(engine);
  Autopilot pilot(engine, app.scene());
  pilot.Step();
  const auto results = pilot.Play(Vars::MaxLevel);
  engine.RemoveSystem(&meter);
  Log::SetEcho(true);
  ASSERT_GE(results.size(), 24u);
  for (const auto& r : results) EXPECT_TRUE(r.completed) << "level " << r.level;

  ASSERT_GT(meter.samples, 0);
  std::printf("mix peak %.3f (%.2f dBFS), %lld of %lld samples over the limiter's knee, at most %d voices\n",
              meter.peak, 20 * std::log10(meter.peak), meter.overKnee, meter.samples, meter.mostVoices);
  EXPECT_GT(meter.peak, 0.3f) << "the effects were heard";
  EXPECT_LT(meter.peak, 1.0f) << "the mix clipped";
  EXPECT_LT(static_cast<double>(meter.overKnee) / static_cast<double>(meter.samples), 1e-3)
      << "the limiter bends the mix too often: the effects are too loud together";
}

}  // namespace
}  // namespace cm
