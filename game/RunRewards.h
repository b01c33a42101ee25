// RunRewards: what a run earns. A plus lies beside each gate passed and a crown behind the last
// gate for each perfect pass; picking one up grows the block or hangs a glowing crown box on it.
// It also gives the run its final score and grants a watched video's reward.
#pragma once

#include <string>

#include "platform/core/Routine.h"

namespace cm {

class GameController;
class Renderer;

class RunRewards {
 public:
  void CreatePlusSign(GameController& game, float pScore);
  Routine CreateRewards(GameController& game);
  void GrowMainObject(GameController& game, int pIndex, bool isCrown);
  Routine GrowMainObjectC(GameController& game);
  Routine GrowWithCrown(GameController& game, int pIndex);
  Routine BoxGlowGold(Renderer* renderer);
  void TestGlow(GameController& game);
  /// The run's gate scores as a share of the best they could have been; 0 without any.
  static float CalculateFinalScore(const GameController& game);
  /// Grants the reward of a watched rewarded video.
  static void RewardVideoEnd(const std::string& adName);

  int crownsCollected() const { return crownCollected; }
  int crownsPlaced() const { return noOfCrowns; }

 private:
  int crownCollected = 0;  ///< since the app started; never reset
  std::string strEmission = "_EmissionColor";
  int noOfCrowns = 0;  ///< crowns placed by the last reward placement
};

}  // namespace cm
