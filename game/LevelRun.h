// LevelRun: one run of a level, from its preparation to its end — preparing, starting, going on
// to the next level and restarting, the tutorial pause of level 0, a gate passed (and the level
// ending at the last one), the wall touched, and the end with its result.
//
// It holds only whether the level has ended: the rest of a run's state is the controller's
// (scores, gate, the scene objects), which the other pieces read too.
#pragma once

#include "platform/core/Routine.h"

namespace cm {

class GameController;

class LevelRun {
 public:
  /// The tutorial pause: the first press hides the hint, its release ends the pause.
  void TutorialTick(GameController& game);

  /// The level build's preparation: the old level's objects go, a fresh block comes.
  void StartGameOld(GameController& game);
  void JustPlay(GameController& game);
  void PlayWithTap(GameController& game, bool sameLevel);
  void StartGame(GameController& game);
  void ContinueGame(GameController& game);
  void EndLevel(GameController& game);
  void ResetAnimator(GameController& game);
  Routine TutorialC(GameController& game);
  void StopTutorial(GameController& game);

  /// The block touched a wall: the run fails.
  void DetectedCollision(GameController& game);
  /// A gate passed with `score`; the last one ends the level.
  Routine PassSucessC(GameController& game, float score);

  bool levelEnded() const { return levelEnded_; }

 private:
  static void PlaceMoverAtStart(GameController& game);
  static void DestroySliceables();

  bool levelEnded_ = false;
};

}  // namespace cm
