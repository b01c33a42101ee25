// What the player hears: a whole level's mix, written by SDL's disk driver, while the game plays
// in a real window (tests/e2e/Played.h).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/Autopilot.h"
#include "platform/sdl/SdlAudio.h"
#include "tests/e2e/Played.h"

using namespace cm;
using cm::test::Played;

// The autopilot plays a level as fast as the machine goes, so all of the level's sounds (a dozen
// cuts, gates, crowns, pickups) start within a fraction of a second; SDL's disk driver writes the
// mix. No sample of it reaches full scale.
TEST_F(Played, AutoplayMixNeverClips) {
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() / ("carvemoor-mix-" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    SdlAudio audio;
    ASSERT_TRUE(audio.open()) << "SDL's disk audio driver did not open";
    engine_->RemoveSystem(&renderer_);
    Autopilot pilot(*engine_, scene());
    pilot.Step();
    const auto results = pilot.Play(1);
    engine_->AddSystem(&renderer_);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].completed);
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the mix drains in real time
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream in(file, std::ios::binary);
  std::vector<float> mix;
  float sample;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) mix.push_back(sample);
  fs::remove(file);
  ASSERT_GT(mix.size(), 44100u * 2) << "less than a second of mix";
  int clipped = 0;
  float peak = 0;
  for (float x : mix) {
    clipped += std::fabs(x) >= 1.0f;
    peak = std::max(peak, std::fabs(x));
  }
  EXPECT_GT(peak, 0.3f) << "the mix is silent";
  EXPECT_EQ(clipped, 0) << "of " << mix.size() << " samples";
}
