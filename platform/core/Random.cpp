#include "platform/core/Random.h"

namespace cm {

void Random::InitState(uint32_t seed) {
  // Spread the seed over the state with a multiplicative step; the state must not be all zero.
  uint32_t x = seed;
  for (uint32_t& s : s_) {
    x = x * 1812433253u + 1u;
    s = x;
  }
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t Random::Next() {
  uint32_t t = s_[0] ^ (s_[0] << 11);
  s_[0] = s_[1];
  s_[1] = s_[2];
  s_[2] = s_[3];
  s_[3] = s_[3] ^ (s_[3] >> 19) ^ t ^ (t >> 8);
  return s_[3];
}

float Random::Range(float min, float max) {
  // 2^23 + 1 equally spaced steps from 0 to 1, both included.
  double u = static_cast<double>(Next() & 0x7FFFFFu) / 8388607.0;
  return static_cast<float>(min + (max - min) * u);
}

int Random::RangeInclusive(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min) + 1;
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

}  // namespace cm
