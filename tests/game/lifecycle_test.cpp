// The run operations: prepare (PlayWithTap), start (JustPlay), continue, end; the level number's
// wrap at MaxLevel; the tutorial pause of level 0; the weight display.
#include "GameWorld.h"

using namespace cm;
using namespace cm::test;

namespace {
// Five one-element levels: MaxLevel is 4.
const std::string kFive = "V_\nV_\nV_\nV_\nV_";

// Queues at most one press and one release at the same point, the press first, then runs one frame
// so the game sees them. With both flags set, press and release arrive in that same frame.
void Press(GameWorld& w, bool down, bool up) {
  if (down) Input::QueuePointerDown({500, 500});
  if (up) Input::QueuePointerUp({500, 500});
  w.Step();
}
}  // namespace

TEST(Lifecycle, AdvancingWrapsToZeroWhenTheNumberReachesMaxLevel) {
  GameWorld w(kFive);
  w.BuildFirstLevel();
  ASSERT_EQ(Vars::MaxLevel, 4);
  struct Case {
    int from, to;
  };
  // Only a raised number equal to MaxLevel wraps: 3 + 1 = 4 becomes 0, while 4 + 1 = 5 is past the
  // mark and stays 5.
  for (Case c : {Case{0, 1}, Case{2, 3}, Case{3, 0}, Case{4, 5}}) {
    Vars::currentLevel = c.from;
    w.gc->PlayWithTap();
    EXPECT_EQ(Vars::currentLevel, c.to) << c.from;
    w.BuildFirstLevel();
  }
  // ContinueGame advances the same way and sets the block moving at once, without the tutorial.
  Vars::currentLevel = 3;
  w.gc->ContinueGame();
  EXPECT_EQ(Vars::currentLevel, 0);
  EXPECT_TRUE(w.mom->startmove());
  // The tutorial pause shows within 0.05 s of JustPlay on level 0. Still moving after 0.2 s on
  // that same level proves that ContinueGame skips it.
  w.StepSeconds(0.2f);
  EXPECT_TRUE(w.mom->startmove());
  EXPECT_FALSE(w.gc->tutorialActive);
}

TEST(Lifecycle, PlayWithTapPreparesTheLevelAndLeavesTheMoverStillAtTheStart) {
  GameWorld w(kFive);
  w.BuildFirstLevel();
  w.gc->JustPlay();
  Vars::currentLevel = 1;
  w.StepSeconds(0.5f);
  // From here the run's state is set away from its cleared values, so the checks below can pass
  // only if PlayWithTap resets it.
  GameController::TotalScore = 500;
  GameController::gate = 1;
  w.gc->scores = {300};
  w.parentAnimator->SetBool("Final", true);
  w.parentAnimator->SetTrigger("End");
  // 7 differs from the starting speed of 5, so the mover's speed shows that preparing reads
  // movementSpeed again.
  Vars::movementSpeed = 7;
  w.gc->PlayWithTap();
  EXPECT_EQ(Vars::currentLevel, 2);
  EXPECT_FALSE(w.mom->startmove());
  EXPECT_FLOAT_EQ(w.mom->speed, 7);
  ExpectNear(w.mover->transform()->position(), w.mom->startPoz);
  EXPECT_FLOAT_EQ(GameController::TotalScore, 0);
  EXPECT_EQ(GameController::gate, 0);
  EXPECT_TRUE(w.gc->scores.empty());
  EXPECT_FALSE(w.parentAnimator->GetBool("Final"));
  EXPECT_FALSE(w.parentAnimator->IsTriggerSet("End"));
  // Time alone does not start a prepared block; it waits for JustPlay.
  w.StepSeconds(1);
  EXPECT_FALSE(w.mom->startmove());
}

TEST(Lifecycle, RestartAtLevelZeroPreparesLevelZeroAgain) {
  GameWorld w(kFive);
  w.BuildFirstLevel();
  LogCapture cap;
  // The restart button lowers the number first, then prepares the "next" level.
  Vars::currentLevel = Vars::currentLevel - 1;
  // Preparing adds one, so -1 becomes 0 and the same level comes back.
  w.gc->PlayWithTap();
  EXPECT_TRUE(cap.Contains("<color=white>level </color>-1"));
  EXPECT_EQ(Vars::currentLevel, 0);
  // The tutorial pause comes again on every JustPlay of level 0.
  w.BuildFirstLevel();
  w.gc->JustPlay();
  w.StepSeconds(0.05f);
  EXPECT_TRUE(w.gc->tutorialActive);
}

TEST(Lifecycle, OneLineTableRebuildsLevelZeroAndEndsBackAtZero) {
  GameWorld w("V_Square,V_");
  w.BuildFirstLevel();
  EXPECT_EQ(Vars::MaxLevel, 0);
  // 0 + 1 = 1 does not equal the MaxLevel of 0, so the number does not wrap.
  w.gc->PlayWithTap();
  EXPECT_EQ(Vars::currentLevel, 1);  // beyond the table: level 0 is built
  w.BuildFirstLevel();
  EXPECT_EQ(w.Elements().size(), 2u);
  LogCapture cap;
  w.gc->scores = {300};
  // Unlike the advance, the end of a level also goes back to 0 from a number above MaxLevel. The 0
  // in the log line is MaxLevel, as the level number is still 1 at the call.
  w.gc->EndLevel();
  EXPECT_TRUE(cap.Contains("GAME OVER - 0"));
  EXPECT_EQ(Vars::currentLevel, 0);
}

TEST(Lifecycle, TutorialPausesLevelZeroUntilThePointerIsReleased) {
  GameWorld w(kFive);
  w.BuildFirstLevel();
  w.gc->JustPlay();
  EXPECT_TRUE(w.mom->startmove());
  EXPECT_FLOAT_EQ(w.mom->speed, 5);
  w.StepSeconds(0.05f);
  EXPECT_FALSE(w.mom->startmove());
  EXPECT_TRUE(w.gc->tutorialActive);
  // A press alone neither ends the pause nor reports the event; the release does both.
  Press(w, true, false);
  EXPECT_TRUE(w.gc->tutorialActive);
  EXPECT_TRUE(w.events.empty());
  Press(w, false, true);
  EXPECT_FALSE(w.gc->tutorialActive);
  EXPECT_TRUE(w.mom->startmove());
  EXPECT_EQ(w.events, std::vector<std::string>{"Tutorial Complete"});

  // A press and a release within one frame end the pause too.
  w.gc->PlayWithTap();
  // PlayWithTap has just raised the number to 1, so it is put back to 0 before the build to get
  // the tutorial again.
  Vars::currentLevel = 0;
  w.BuildFirstLevel();
  w.gc->JustPlay();
  w.StepSeconds(0.05f);
  ASSERT_TRUE(w.gc->tutorialActive);
  Press(w, true, true);
  EXPECT_FALSE(w.gc->tutorialActive);
  // The list was not cleared after the first round, so two entries mean one report for each
  // completed pause.
  EXPECT_EQ(w.events.size(), 2u);
}

TEST(Lifecycle, NoTutorialBeyondLevelZero) {
  GameWorld w(kFive);
  Vars::currentLevel = 2;
  w.BuildFirstLevel();
  w.gc->JustPlay();
  w.StepSeconds(0.2f);
  EXPECT_TRUE(w.mom->startmove());
  EXPECT_FALSE(w.gc->tutorialActive);
}

TEST(Lifecycle, EndLevelStopsTheRunOnceAndShowsTheDropCopy) {
  GameWorld w("V_Square,V_\nV_\nV_");
  Vars::currentLevel = 1;
  w.BuildFirstLevel();
  w.gc->JustPlay();
  w.StepSeconds(0.2f);
  w.gc->scores = {300};
  // Opened before the first EndLevel, so the single MAX VALUE line counted at the end covers both
  // calls.
  LogCapture cap;
  w.gc->EndLevel();
  EXPECT_FALSE(w.mom->startmove());
  EXPECT_FLOAT_EQ(w.mom->speed, 0);
  EXPECT_TRUE(w.final3d->isShown());
  EXPECT_FALSE(w.gc->mainObj->isShown());
  EXPECT_NE(w.gc->dropObject(), nullptr);
  EXPECT_EQ(Vars::currentLevel, 1);  // below MaxLevel 2: kept
  EXPECT_FALSE(cap.Contains("GAME OVER"));
  // A second call (the path ran out just after the last gate) changes nothing.
  SceneObject* drop = w.gc->dropObject();
  w.gc->EndLevel();
  EXPECT_EQ(w.gc->dropObject(), drop);
  EXPECT_EQ(cap.Count("MAX VALUE"), 1);
}

TEST(Lifecycle, ABuildSetsAStoppedClockGoingAgain) {
  GameWorld w(kFive);
  w.BuildFirstLevel();
  Time::setTimeScale(0);
  w.gc->PlayWithTap();
  // No frame is stepped after PlayWithTap, so the call itself must restore the time scale.
  EXPECT_FLOAT_EQ(Time::timeScale(), 1);
}

TEST(Lifecycle, WeightDisplayEasesAndEndsOnTheExactValue) {
  GameWorld w(kFive);
  w.BuildFirstLevel();
  SceneObject* carrierEvent = SceneObject::Create("event");
  // The Ref turns false once the object is destroyed, which lets the test check that EventReached
  // disposes of the object it was given.
  Ref<SceneObject> ev(carrierEvent);
  w.gc->EventReached(carrierEvent);
  EXPECT_TRUE(w.infoText->isShown());
  EXPECT_FLOAT_EQ(w.gc->levelweight, 1.0f);  // the unit cube
  w.Step(10);
  EXPECT_FALSE(ev);
  Text* text = w.infoText->GetBehaviour<Text>();
  // Skips the eight characters of "Weight: ", so "Weight: 1000.00" would give 1000. The display
  // shows the weight times 1000, and partway through the value must lie strictly between 0 and
  // 1000.
  float shown = std::stof(text->text.substr(8));
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 1000);
  w.StepSeconds(1);
  EXPECT_EQ(text->text, "Weight: 1000.00");
  EXPECT_FALSE(w.gc->showweightOn());
}

TEST(Lifecycle, WeightDisplayEndsAfterOneSecondWhateverTheFrameRate) {
  GameWorld w(kFive);
  w.BuildFirstLevel();
  // A null event object is accepted: the display still starts.
  w.gc->EventReached(nullptr);
  w.engine.Frame(0.6f);
  EXPECT_TRUE(w.gc->showweightOn());
  // The first frame leaves the display at 0.6 s, still running. The second brings it to 1.2 s,
  // past the end, and the text must stop at 1000.00 rather than overshoot.
  w.engine.Frame(0.6f);
  EXPECT_FALSE(w.gc->showweightOn());
  EXPECT_EQ(w.infoText->GetBehaviour<Text>()->text, "Weight: 1000.00");
}

TEST(Lifecycle, AWatchedSkipVideoPreparesTheNextLevelThenReportsIt) {
  GameWorld w(kFive);
  w.BuildFirstLevel();
  Vars::currentLevel = 1;
  int levelAtReport = -1;
  // Records the level number at the moment of the report. Reading 2 there proves that the advance
  // from 1 comes before the event is sent.
  GameController::logAppEvent = [&](const std::string& e) {
    w.events.push_back(e);
    levelAtReport = Vars::currentLevel;
  };
  // A placement name other than videoSkipLevel is ignored, so nothing is reported.
  GameController::RewardVideoEnd("NoSuchPlacement");
  EXPECT_TRUE(w.events.empty());
  GameController::RewardVideoEnd(Vars::videoSkipLevel);
  EXPECT_EQ(w.events, std::vector<std::string>{"Level Skipped"});
  EXPECT_EQ(levelAtReport, 2);
  EXPECT_FALSE(w.mom->startmove());
}
