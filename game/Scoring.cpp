/*
 * Stateless arithmetic: a raw gate score is clamped, and the clamped values pick the message and
 * feed the run's sums.
 */
#include "game/Scoring.h"

namespace cm {

float Scoring::GateScore(float blockVolume, float holeVolume, float maxScore, float precision) {
  return maxScore * blockVolume / (holeVolume * precision);
}

float Scoring::ClampGateScore(float score) {
  if (score > 300) return 300;
  if (score < 200) return 1;
  return score;
}

int Scoring::CutMessage(float score) {
  // Exact comparison works because the clamp returns the literal 300.
  if (score == 300) return 4;
  return score > 200 ? 5 : 6;
}

Scoring::Final Scoring::FinalScore(const std::vector<float>& scores) {
  Final f;
  if (scores.empty()) return f;
  // A single perfect pass gives m = 1.55 and both sums 1.55 * 300 + 300 = 765, a ratio of 1.
  float m = 0.5f / static_cast<float>(scores.size()) + 1.05f;
  for (float x : scores) {
    f.max = m * (f.max + 300) + 300;
    if (x == 300)
      f.score = x + m * (f.score + x);
    else
      f.score = f.score + x;
  }
  return f;
}

}  // namespace cm
