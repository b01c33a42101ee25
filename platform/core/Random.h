// Random: the engine's seeded random source (xorshift128, as small and repeatable as it gets).
#pragma once

#include <cstdint>

namespace cm {

class Random {
 public:
  static void InitState(uint32_t seed);
  /// Uniform in [min, max], both ends included.
  static float Range(float min, float max);
  /// Uniform integer in [min, max], both ends included.
  static int RangeInclusive(int min, int max);
  /// Uniform in [0, 1].
  static float value() { return Range(0.0f, 1.0f); }

 private:
  static uint32_t Next();
  static inline uint32_t s_[4] = {123456789u, 362436069u, 521288629u, 88675123u};
};

}  // namespace cm
