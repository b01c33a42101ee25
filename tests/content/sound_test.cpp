// The synthesised sound table: one clip for each of the game's ten sound names.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/SoundSynth.h"

namespace cm {
namespace {

TEST(Sounds, TenNamedClipsThatAreShortAudibleAndInRange) {
  const char* names[] = {"collision", "cut", "fall", "boxHit", "star", "perfect", "perfectf", "crown", "plus", "gate"};
  std::set<std::vector<float>> distinct;
  for (const char* n : names) {
    SCOPED_TRACE(n);
    auto clip = SoundSynth::Make(n);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->name(), n);
    EXPECT_EQ(clip->frequency(), SoundSynth::kRate);
    EXPECT_GT(clip->length(), 0.02f);
    EXPECT_LT(clip->length(), 1.0f);
    const auto& s = clip->data();
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
    distinct.insert(s);
  }
  EXPECT_EQ(distinct.size(), 10u);
}

}  // namespace
}  // namespace cm
