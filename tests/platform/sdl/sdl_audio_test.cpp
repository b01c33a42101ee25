/*
 * Runs SDL audio output once against a driver that does not exist and once against SDL's disk
 * driver. Both tests choose the driver through environment variables set before open(), and hold
 * the SdlAudio in an inner block so that it has ended before the log or the written samples are
 * checked. The current mixer is null without a device, and null again after the block.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/audio/AudioPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/sdl/SdlAudio.h"

using namespace cm;

TEST(SdlAudio, NoDeviceGoesOnSilentWithOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  LogCapture cap;
  {
    SdlAudio audio;
    EXPECT_FALSE(audio.open());
    EXPECT_EQ(AudioMixer::current(), nullptr);
    // With no current mixer, playing a clip must add no log line of its own.
    Engine engine;
    auto* src = SceneObject::Create("s")->AddBehaviour<AudioPlayer>();
    src->PlayOnce(AudioClip::Create("c", 1, 44100, std::vector<float>(100, 0.5f)));
  }
  EXPECT_EQ(cap.Count("Audio: no sound device"), 1);
  EXPECT_EQ(cap.lines().size(), 1u);
  unsetenv("SDL_AUDIODRIVER");
}

// The disk driver writes what the device would play: our float stereo frames, unconverted.
TEST(SdlAudio, DeviceCallbackPlaysTheMixedVoices) {
  std::string file = testing::TempDir() + "carvemoor_sdl_audio.raw";
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  std::vector<float> tone(2000);
  // The 0.3 offset keeps the samples at about 0.05 or more, so the first non-zero float in the
  // file is the tone's start.
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.25f * std::sin(0.01f * static_cast<float>(i)) + 0.3f;
  {
    SdlAudio audio;
    if (!audio.open()) GTEST_SKIP() << "SDL disk audio driver unavailable";
    ASSERT_EQ(AudioMixer::current(), audio.mixer());
    ASSERT_EQ(audio.mixer()->sampleRate(), 44100);
    audio.mixer()->Play(AudioClip::Create("tone", 1, 44100, tone), 1.0f, 1.0f);
    // 2000 frames at 44100 Hz last about 45 ms; the wait gives up after 200 sleeps of 5 ms.
    for (int i = 0; i < 200 && audio.mixer()->voiceCount() > 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(audio.mixer()->voiceCount(), 0);
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  unsetenv("SDL_DISKAUDIODELAY");
  EXPECT_EQ(AudioMixer::current(), nullptr);

  std::ifstream in(file, std::ios::binary);
  std::vector<float> out;
  float f;
  while (in.read(reinterpret_cast<char*>(&f), sizeof f)) out.push_back(f);
  std::remove(file.c_str());
  size_t start = 0;
  while (start < out.size() && out[start] == 0.0f) ++start;
  ASSERT_LE(start + tone.size() * 2, out.size()) << "the tone was not written whole";
  // Left and right alternate, so a whole frame starts at an even index.
  ASSERT_EQ(start % 2, 0u);
  for (size_t i = 0; i < tone.size(); ++i) {
    ASSERT_FLOAT_EQ(out[start + 2 * i], tone[i]) << "frame " << i;
    ASSERT_FLOAT_EQ(out[start + 2 * i + 1], tone[i]) << "frame " << i;
  }
}
