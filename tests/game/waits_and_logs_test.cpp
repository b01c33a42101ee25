// The routines' waits (late call, pass, crowns, level end), the fixed 300 of the gate score, the
// desktop debug keys and the exact texts of the diagnostic log lines.
#include "game/CarrierEvent.h"
#include "game/Scoring.h"
#include "GameWorld.h"
#include "platform/bullet/BulletPhysics.h"
#include "ui/PassMark.h"

using namespace cm;
using namespace cm::test;

namespace {
// Column 5, gates in rows 1 and 3, straight cells after the last gate for plus and crowns.
const std::string kTwoGates = [] {
  std::vector<std::string> v(77, "0");
  v[5] = "V_";
  v[16] = "V_Square";
  v[27] = "V_";
  v[38] = "V_Square";
  v[49] = v[60] = v[71] = "V_";
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + v[i];
  return s;
}();

void Advance(GameWorld& w, float seconds) { w.Step(static_cast<int>(std::lround(seconds / GameWorld::kDt))); }

// Two layer-11 colliders have entered gate part k: the pass routine starts in the next frame tick.
void Pass(GameWorld& w, size_t k) {
  w.gc->Portals.at(k)->GetBehaviour<PartElement>()->passCount = 2;
  w.Step();
}

int Crowns() {
  int n = 0;
  for (SceneObject* o : SceneObject::FindAllWithTag("Untagged"))
    if (RewardPickup* p = o->GetBehaviour<RewardPickup>(); p && p->isCrown) ++n;
  return n;
}

bool HasLine(const LogCapture& cap, const std::string& text) {
  for (const LogLine& l : cap.lines())
    if (l.text == text) return true;
  return false;
}
}  // namespace

TEST(Waits, TheLateCallOrdersGatesAndElementsATenthOfASecondAfterTheBuild) {
  GameWorld w(kTwoGates);
  w.Step();  // start: the table is read, the elements and gates are placed at the end of the frame
  ASSERT_EQ(w.gc->Portals.size(), 2u);
  EXPECT_EQ(w.gc->Portals[0]->tag, "Portal");  // still the gate copies, in cell order
  EXPECT_EQ(w.gc->pathobj.size(), 7u);         // the elements alone, no start object yet
  Advance(w, 0.05f);
  EXPECT_EQ(w.gc->Portals[0]->tag, "Portal");
  Advance(w, 0.1f);
  EXPECT_EQ(w.gc->Portals[0]->name, "Part");
  EXPECT_EQ(w.gc->pathobj.size(), 8u);
  EXPECT_EQ(w.gc->pathobj[0].get(), w.startObj);
}

TEST(Waits, ThePassRoutineEndsTheLevelOneAndAHalfSecondsAfterTheLastGate) {
  GameWorld w(kTwoGates);
  w.BuildFirstLevel();
  Vars::currentLevel = 1;  // no tutorial pause
  w.gc->JustPlay();
  GameController::mainObjMass = 0.2f;  // 0.8 of the hole: perfect passes, one crown each

  // Not the last gate: the weight display is hidden 0.1 + 0.5 s after the pass, nothing else.
  w.infoText->SetShown(true);
  Pass(w, 0);
  Advance(w, 0.5f);
  EXPECT_TRUE(w.infoText->isShown());
  EXPECT_TRUE(w.mom->startmove());
  Advance(w, 0.15f);
  EXPECT_FALSE(w.infoText->isShown());
  EXPECT_EQ(Crowns(), 0);

  // The last gate: 0.1 s later the run stops and the crowns appear one every 0.1 s; 1.5 s after
  // that the level ends; 0.5 s after the end the weight display is hidden.
  Pass(w, 1);
  Advance(w, 0.05f);
  EXPECT_TRUE(w.mom->startmove());
  EXPECT_EQ(Crowns(), 0);
  Advance(w, 0.1f);
  EXPECT_FALSE(w.mom->startmove());
  EXPECT_TRUE(w.parentAnimator->GetBool("Final"));
  EXPECT_EQ(Crowns(), 1);
  Advance(w, 0.1f);
  EXPECT_EQ(Crowns(), 2);
  Advance(w, 1.3f);  // 1.55 s after the pass
  EXPECT_EQ(w.gc->dropObject(), nullptr);
  EXPECT_FALSE(w.final3d->isShown());
  Advance(w, 0.1f);
  EXPECT_NE(w.gc->dropObject(), nullptr);
  EXPECT_TRUE(w.final3d->isShown());
  w.infoText->SetShown(true);
  Advance(w, 0.4f);
  EXPECT_TRUE(w.infoText->isShown());
  Advance(w, 0.15f);
  EXPECT_FALSE(w.infoText->isShown());
}

TEST(Scoring, TheCapAndThePerfectMarkStayThreeHundredWhateverMaxScore) {
  GameWorld w("V_");
  // maxScore only scales the formula: a full hole at a factor of 150 scores 187.5, a bad pass.
  GameController::maxScore = 150;
  EXPECT_FLOAT_EQ(PartElement::GateScore(0.25f, 0.25f), 187.5f);
  EXPECT_FLOAT_EQ(Scoring::ClampGateScore(PartElement::GateScore(0.25f, 0.25f)), 1);
  GameController::maxScore = 600;
  EXPECT_FLOAT_EQ(Scoring::ClampGateScore(PartElement::GateScore(0.25f, 0.25f)), 300);
  w.gc->scores = {300, 300, 300};
  EXPECT_FLOAT_EQ(w.gc->CalculateFinalScore(), 1);
  GameController::maxScore = 300;
}

TEST(DebugKeys, KeypadPlusAndMinusKeepTheDissolveWithinZeroAndOne) {
  GameWorld w("V_,V_");
  w.BuildFirstLevel();
  auto press = [&](Key k) {
    Input::QueueKey(k, true);
    w.Step();
    Input::QueueKey(k, false);
    w.Step();
  };
  EXPECT_FLOAT_EQ(w.dissolve->GetFloat("_Amount"), 1);
  press(Key::KeypadPlus);
  EXPECT_FLOAT_EQ(w.dissolve->GetFloat("_Amount"), 1);
  press(Key::KeypadMinus);
  EXPECT_NEAR(w.dissolve->GetFloat("_Amount"), 0.9f, 1e-5f);
  for (int i = 0; i < 10; ++i) press(Key::KeypadMinus);
  EXPECT_FLOAT_EQ(w.dissolve->GetFloat("_Amount"), 0);
  press(Key::KeypadPlus);
  EXPECT_NEAR(w.dissolve->GetFloat("_Amount"), 0.1f, 1e-5f);

  // Q counts the path points when it is released, not when it is pressed.
  LogCapture cap;
  Input::QueueKey(Key::Q, true);
  w.Step();
  EXPECT_EQ(cap.Count("ElPoints GC: "), 0);
  Input::QueueKey(Key::Q, false);
  w.Step();
  EXPECT_TRUE(HasLine(cap, "ElPoints GC: 4"));
}

TEST(LogLines, TheRunOperationsAndTheGhostWriteTheirLinesExactly) {
  GameWorld w(kTwoGates + "\nV_\nV_");
  w.BuildFirstLevel();
  LogCapture cap;
  w.gc->CreateLaneParent();
  EXPECT_TRUE(HasLine(cap, "CreateLaneParent"));
  w.StepSeconds(0.25f);
  EXPECT_TRUE(HasLine(cap, "Ghost002: I collided = False"));  // no physics here: nothing touched

  cap.Clear();
  w.gc->ContinueGame();
  EXPECT_TRUE(HasLine(cap, "<color=white>level </color>1"));
  EXPECT_TRUE(HasLine(cap, "StartGame"));
  w.BuildFirstLevel();

  cap.Clear();
  Vars::currentLevel = 2;
  w.gc->scores = {250};
  w.gc->EndLevel();
  EXPECT_TRUE(HasLine(cap, "GAME OVER - 2"));
  EXPECT_TRUE(HasLine(cap, "<color=white>level </color>0"));
}

TEST(LogLines, ContactsNameTheObjectTouched) {
  const std::string oneGate = "0,0,0,0,0,V_,0,0,0,0,0,0,0,0,0,0,V_Square,0,0,0,0,0,0,0,0,0,0,V_";
  GameWorld w(oneGate);
  BulletPhysics physics(w.engine);
  LogCapture cap;
  w.BuildFirstLevel();
  w.StepSeconds(0.25f);
  // The uncut block's ghost (Ghost001, made by the late call) touches the bar named "Wall".
  EXPECT_TRUE(HasLine(cap, "Ghost001: Udario sam u Wall"));
  EXPECT_TRUE(HasLine(cap, "Ghost001: I collided = True"));

  Vars::currentLevel = 1;
  w.gc->JustPlay();
  w.mom->setStartmove(false);
  Transform* wall = w.gc->Portals[0]->transform()->parent()->Find("Wall");
  ASSERT_NE(wall, nullptr);
  w.mainObjParent->transform()->setPosition(wall->position() + Vector3(0, 0.6f, 0));
  w.Step(2);
  EXPECT_TRUE(HasLine(cap, "other.name: Wall"));
}

TEST(PassSign, TheSignLeavesItsParentAndStandsOnTheGhostTurnedToFaceTheBlock) {
  for (bool withGate : {true, false}) {
    GameWorld w(withGate ? kTwoGates : "");
    SceneObject* holder = SceneObject::Create("Holder");
    SceneObject* sign = SceneObject::Create("Sign", holder->transform());
    sign->transform()->setLocalPosition({1, 2, 3});
    w.gc->passMark = sign->AddBehaviour<PassMark>();
    w.BuildFirstLevel();
    // Detached even when there is no lane and so no ghost.
    EXPECT_EQ(sign->transform()->parent(), nullptr) << withGate;
    if (!withGate) {
      EXPECT_EQ(w.gc->ghost(), nullptr);
      ExpectNear(sign->transform()->position(), {1, 2, 3});
      continue;
    }
    Transform* ghost = w.gc->ghost()->transform();
    ExpectNear(sign->transform()->position(), ghost->position());
    Vector3 e = ghost->eulerAngles();
    EXPECT_TRUE(sign->transform()->rotation() == Quaternion::Euler(e.x + 90, e.y - 90, e.z));
  }
}

TEST(Destroyed, PreparingOrContinuingDestroysEverySliceableButNotDroppedPieces) {
  // A cut that keeps the slicing code's copy leaves a riding block outside the deletion list.
  for (bool prepare : {true, false}) {
    GameWorld w(kTwoGates + "\n" + kTwoGates + "\nV_");
    w.BuildFirstLevel();
    SceneObject* riding = SceneObject::Create("MainObject");
    riding->tag = "Sliceable";
    SceneObject* dropped = SceneObject::Create("MainObject");
    dropped->tag = "Player";
    Ref<SceneObject> ridingRef(riding), droppedRef(dropped);
    if (prepare)
      w.gc->PlayWithTap();
    else
      w.gc->ContinueGame();
    w.Step();
    EXPECT_FALSE(ridingRef) << prepare;
    EXPECT_TRUE(droppedRef) << prepare;
    EXPECT_TRUE(w.gc->mainObj) << prepare;  // the new block is made after the old ones are gone
    EXPECT_EQ(SceneObject::FindAllWithTag("Sliceable").size(), 2u) << prepare;
  }
}

TEST(WeightDisplay, AfterAPlusHasReplacedTheLevelsBlockTheCurrentBlockIsWeighed) {
  GameWorld w(kTwoGates);
  w.BuildFirstLevel();
  Ref<SceneObject> first = w.gc->fordelete.front();
  w.gc->GrowMainObject(250, 0, false);
  w.Step(2);
  ASSERT_FALSE(first);  // the level's first block is gone
  SceneObject* carrier = SceneObject::Create("carrier");
  carrier->AddBehaviour<CarrierEvent>()->EventReached();
  EXPECT_FLOAT_EQ(w.gc->levelweight, 1.0f);  // the fresh unit cube, not nothing
  EXPECT_TRUE(w.gc->showweightOn());
  Ref<SceneObject> carrierRef(carrier);
  w.Step();
  EXPECT_FALSE(carrierRef);  // the object that raised the event is destroyed
}
