/*
 * Carries a level run from preparation to result by changing state the controller shares with
 * other pieces: scores, gate and totalScore. JustPlay, StartGame and PlayWithTap put the mover at
 * the start; the first two set it moving, the last leaves it standing. Each gate then comes in
 * through PassSucessC, which starts the finish at the last one and calls EndLevel, while
 * DetectedCollision stops a run without recording anything. Because a level can be left during a
 * routine's wait, PassSucessC compares the build generation before it goes on to end the level.
 */
#include "game/LevelRun.h"

#include <algorithm>

#include "game/ControllerCalls.h"
#include "game/GameController.h"
#include "game/LevelBuild.h"
#include "game/Progress.h"
#include "game/Scoring.h"
#include "game/Vars.h"
#include "game/WeightDisplay.h"
#include "motion/LookAt.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace cm {

using namespace controller;

void LevelRun::TutorialTick(GameController& game) {
  if (!game.tutorialActive) return;
  if (Input::ButtonReleased(0)) game.StopTutorial();
  // The flag is read again because StopTutorial, one line up, may just have cleared it.
  if (game.tutorialActive && Input::ButtonPressed(0)) Show(GameHooks::Part::Tutorial, false);
}

// The gate index must be back at 0 before the block is made, since making it also builds the lane
// at that gate. Clearing levelEnded_ lets EndLevel work again.
void LevelRun::StartGameOld(GameController& game) {
  game.scores.clear();
  GameController::gate = 0;
  levelEnded_ = false;
  // Only a full stop is undone; any other time scale stays as it is.
  if (Time::timeScale() == 0) Time::setTimeScale(1);
  for (auto& o : game.fordelete)
    if (o) SceneObject::Destroy(o.get());
  WeightDisplay::Show(game, false);
  game.fordelete.clear();
  game.MakeNewMainObject();
  game.fordelete.push_back(game.mainObj);
}

void LevelRun::PlaceMoverAtStart(GameController& game) {
  if (game.mover && MainObjMovement::mom) game.mover->transform()->setPosition(MainObjMovement::mom->startPoz);
  if (LookAt::lat) LookAt::lat->StartTarget();
  if (game.mover) game.mover->transform()->setRotation(Quaternion::identity());
}

// The current block carries this tag too (MakeNewMainObject sets it), so both callers follow with
// ReadData.
void LevelRun::DestroySliceables() {
  for (SceneObject* o : SceneObject::FindAllWithTag("Sliceable")) SceneObject::Destroy(o);
}

void LevelRun::JustPlay(GameController& game) {
  GameHooks::Call(GameHooks::ShowGates);
  Show(GameHooks::Part::InGame, true);
  Show(GameHooks::Part::Final, false);
  GameController::totalScore = 0;
  PlaceMoverAtStart(game);
  SetStartMove(true);
  SetMoverSpeed(Vars::movementSpeed);
  // Level 0 starts moving like the others; TutorialC halts it 0.01 s later until the player lets
  // go of the button.
  if (Vars::currentLevel == 0) game.StartRoutine(game.TutorialC());
}

void LevelRun::PlayWithTap(GameController& game, bool sameLevel) {
  game.ResetAnimator();
  // The level goes up even for a restart, so a caller passing sameLevel must have stepped back by
  // one first. With MaxLevel 20, going on from 19 gives 20 and wraps to 0 below, while a restart
  // stays at 20.
  Vars::currentLevel = Vars::currentLevel + 1;
  GameHooks::Call(GameHooks::SetBacgourndColor);
  Show(GameHooks::Part::StartButton, true);
  Show(GameHooks::Part::InGame, true);
  Show(GameHooks::Part::Collision, false);
  Show(GameHooks::Part::Final, false);
  // A restart rebuilds the level it restarts, the last one of the table too.
  if (Vars::currentLevel == Vars::MaxLevel && !sameLevel) Vars::currentLevel = 0;
  game.scores.clear();
  GameController::gate = 0;
  GameController::totalScore = 0;
  DestroySliceables();
  game.ReadData();
  PlaceMoverAtStart(game);
  SetStartMove(false);
  SetMoverSpeed(Vars::movementSpeed);
  Progress::Save();  // the level reached and the diamonds the result screen added
}

void LevelRun::StartGame(GameController& game) {
  Log::Info("StartGame");
  Show(GameHooks::Part::InGame, true);
  Show(GameHooks::Part::Final, false);
  GameController::totalScore = 0;
  DestroySliceables();
  game.ReadData();
  PlaceMoverAtStart(game);
  SetStartMove(true);
  SetMoverSpeed(Vars::movementSpeed);
}

void LevelRun::ContinueGame(GameController& game) {
  Vars::currentLevel = Vars::currentLevel + 1;
  if (Vars::currentLevel == Vars::MaxLevel) Vars::currentLevel = 0;
  Progress::Save();
  game.StartGame();
}

// Takes back the "Final" and "End" that PassSucessC sets at the last gate; a trigger still pending
// would otherwise fire in the next run.
void LevelRun::ResetAnimator(GameController& game) {
  if (Animator* a = AnimatorOf(game.mainObjParent)) {
    a->SetBool("Final", false);
    a->ResetTrigger("End");
    a->ResetTrigger("Collect");
    a->ResetTrigger("Crown");
  }
}

Routine LevelRun::TutorialC(GameController& game) {
  co_await WaitSeconds{0.01f};
  SetStartMove(false);
  Show(GameHooks::Part::Tutorial, true);
  game.tutorialActive = true;
}

void LevelRun::StopTutorial(GameController& game) {
  LogAppEvent("Tutorial Complete");
  game.tutorialActive = false;
  SetStartMove(true);
  Show(GameHooks::Part::Tutorial, false);
}

// Bypasses EndLevel, so the best result and the gift countdown stay as they were.
void LevelRun::DetectedCollision(GameController& game) {
  SetStartMove(false);
  Show(GameHooks::Part::Collision, true);
  WeightDisplay::Show(game, false);  // the crash panel's buttons take the foot of the screen
  GameController::totalScore = 0;
  game.scores.clear();
  PlaySound(SoundNames::sCollision);
  LogAppEvent("Level Failed");
}

Routine LevelRun::PassSucessC(GameController& game, float score) {
  // Remembered before the first wait; a different number afterwards means another level has been
  // built.
  const int build = game.build_->generation();
  int& gate = GameController::gate;
  ++gate;
  PlaySound(SoundNames::sgate);
  score = Scoring::ClampGateScore(score);
  game.scores.push_back(score);
  GameController::totalScore += score;
  GameHooks::Call(GameHooks::ShowGates);
  // gate already counts this pass, so gate - 1 is the index of the gate just passed: 0 for the
  // first.
  GameHooks::Call(GameHooks::ShowCutMessage, Scoring::CutMessage(score), gate - 1);
  GameHooks::Call(GameHooks::GatePassed, score);
  game.CreatePlusSign(score);
  co_await WaitSeconds{0.1f};
  // A level left meanwhile (skipped, restarted) is over: its end must not run in the next one.
  if (build != game.build_->generation()) co_return;
  if (gate == static_cast<int>(game.Portals.size())) {
    GameHooks::Call(GameHooks::CameraFallOff);
    game.StartRoutine(game.CreateRewards());
    SetStartMove(false);
    if (Animator* a = AnimatorOf(game.mainObjParent)) {
      a->SetBool("Final", true);
      a->SetTrigger("End");
    }
    // This wait is long enough for the player to leave, hence the second generation check before
    // EndLevel.
    co_await WaitSeconds{1.5f};
    if (build != game.build_->generation()) co_return;
    game.EndLevel();
  }
  // Reached 0.6 s after an ordinary pass and 2.1 s after the last gate's.
  co_await WaitSeconds{0.5f};
  WeightDisplay::Show(game, false);
}

void LevelRun::EndLevel(GameController& game) {
  // The path can run out just after the last gate's pass, which ends the level 1.5 s later again.
  if (levelEnded_) {
    Log::Warning("EndLevel: the level has already ended");
    return;
  }
  levelEnded_ = true;
  Show(GameHooks::Part::MainCamera, false);
  SetShown(game.final3dObject, true);
  game.MakeDropObject();
  SetStartMove(false);
  SetMoverSpeed(0);
  float finalScore = game.CalculateFinalScore();
  const auto& scores = game.scores;
  // With three gates, 300, 300, 300 is perfect; two scores of 300 are not, as one gate was missed.
  // The empty check is needed because all_of is true for an empty list.
  const bool perfect = !scores.empty() && scores.size() == game.Portals.size() &&
                       std::all_of(scores.begin(), scores.end(), [](float s) { return s == 300; });
  // Must come before currentLevel is set to 0 below, or the result would go to level 0.
  Progress::Record(Vars::currentLevel, perfect ? Progress::Result::Perfect : Progress::Result::Finished);
  Progress::LevelLeft();
  Progress::Save();
  GameHooks::Call(GameHooks::ShowFinalScore, finalScore);
  if (Vars::currentLevel >= Vars::MaxLevel) {
    Log::Info("GAME OVER - " + std::to_string(Vars::MaxLevel));
    Vars::currentLevel = 0;
  }
}

}  // namespace cm
