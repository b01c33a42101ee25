// Scoring: the rules that turn a pass and a run into numbers. Pure: the game controller feeds
// them its statics and logs what they give.
#pragma once

#include <vector>

namespace cm {

class Scoring {
 public:
  /// The weighted sums of a run: the score is `score / max`.
  struct Final {
    float max = 0;
    float score = 0;
  };

  /// maxScore * blockVolume / (holeVolume * precision), before clamping.
  static float GateScore(float blockVolume, float holeVolume, float maxScore, float precision);
  /// 300 above 300, 1 below 200, unchanged in between.
  static float ClampGateScore(float score);
  /// The cut message of a clamped gate score: 4 perfect (300, with the crown flight), 5 good
  /// (above 200), 6 bad (200 and below).
  static int CutMessage(float score);
  /// The run's sums over its n clamped gate scores, in order, with m = 0.5 / n + 1.05: each gate
  /// makes max := m (max + 300) + 300, and score := 300 + m (score + 300) for a perfect pass,
  /// score + x otherwise. Without scores both are 0.
  static Final FinalScore(const std::vector<float>& scores);
};

}  // namespace cm
