// Gate scores against the hole's volume, the pass routine with its plus and crowns, the final
// score, a collision, and the chain of anchors: back object, crown boxes and the drop copy.
#include "GameWorld.h"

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

PartElement* Part(GameWorld& w, size_t k) { return w.gc->Portals.at(k)->GetBehaviour<PartElement>(); }

// Two layer-11 colliders have entered the gate part: it scores at the next frame tick.
void Pass(GameWorld& w, size_t k) {
  Part(w, k)->passCount = 2;
  w.Step();
}

std::vector<SceneObject*> Pickups(bool crown) {
  std::vector<SceneObject*> r;
  for (SceneObject* o : SceneObject::FindAllWithTag("Untagged"))
    if (RewardPickup* p = o->GetBehaviour<RewardPickup>(); p && p->isCrown == crown) r.push_back(o);
  return r;
}
}  // namespace

TEST(Scoring, TheControllerLogsTheRunsSumsAndScoresTheirRatio) {
  GameWorld w("V_");
  LogCapture cap;
  w.gc->scores = {300, 250, 300};
  EXPECT_NEAR(w.gc->CalculateFinalScore(), 0.72331f, 2e-4f);
  EXPECT_TRUE(cap.Contains("MAX VALUE: 2458.4")) << cap.lines().back().text;
  EXPECT_TRUE(cap.Contains(", SCORE: 1778.2")) << cap.lines().back().text;
  // No gate scores: 0, not 0 / 0.
  w.gc->scores.clear();
  EXPECT_EQ(w.gc->CalculateFinalScore(), 0.0f);
  EXPECT_TRUE(cap.Contains("MAX VALUE: 0, SCORE: 0 (no gate scores)", LogLevel::Warning));
}

TEST(Scoring, APassScoresOnceAndLeavesAPlusBeyondTheGate) {
  GameWorld w(kTwoGates);
  w.BuildFirstLevel();
  Vars::currentLevel = 1;  // no tutorial pause
  w.gc->JustPlay();
  // The block before any cut of the app's life weighs 0.3: 450 against this hole, clamped to 300.
  EXPECT_FLOAT_EQ(GameController::mainObjMass, 0.3f);
  Pass(w, 0);
  EXPECT_EQ(GameController::gate, 1);
  EXPECT_EQ(w.gc->scores, std::vector<float>{300});
  EXPECT_FLOAT_EQ(GameController::TotalScore, 300);
  Part(w, 0)->passCount = 5;
  w.Step(3);
  EXPECT_EQ(w.gc->scores.size(), 1u);

  auto plus = Pickups(false);
  ASSERT_EQ(plus.size(), 1u);
  RewardPickup* rp = plus[0]->GetBehaviour<RewardPickup>();
  EXPECT_FLOAT_EQ(rp->points, 300);
  EXPECT_FALSE(rp->crown->isShown());
  EXPECT_TRUE(rp->plus->isShown());
  Transform* part = w.gc->Portals[0]->transform();
  // 7 units beyond the gate, along the travel (-z here), facing back along it.
  ExpectNear(plus[0]->transform()->position(), part->position() - part->right() * 7.0f);
  EXPECT_LT(plus[0]->transform()->position().z, part->position().z);
  ExpectNear(plus[0]->transform()->forward(), part->right());

  // A looser fit: 0.64 of the hole.
  GameController::mainObjMass = 0.16f;
  Pass(w, 1);
  ASSERT_EQ(w.gc->scores.size(), 2u);
  EXPECT_NEAR(w.gc->scores[1], 240, 1e-3f);
}

TEST(Scoring, TheLastGateLaysOutCrownsAndEndsTheLevel) {
  GameWorld w(kTwoGates);
  w.BuildFirstLevel();
  Vars::currentLevel = 1;  // no tutorial pause
  w.gc->JustPlay();
  w.StepSeconds(0.1f);
  GameController::mainObjMass = 0.2f;  // exactly 0.8 of the hole: perfect
  Pass(w, 0);
  w.StepSeconds(0.2f);
  EXPECT_TRUE(Pickups(true).empty());
  EXPECT_TRUE(w.mom->startmove());
  Pass(w, 1);
  w.StepSeconds(0.35f);
  EXPECT_FALSE(w.mom->startmove());
  EXPECT_TRUE(w.parentAnimator->GetBool("Final"));
  auto crowns = Pickups(true);
  ASSERT_EQ(crowns.size(), 2u);
  EXPECT_EQ(w.gc->crownsPlaced(), 2);
  Transform* last = w.gc->Portals[1]->transform();
  for (size_t n = 0; n < crowns.size(); ++n) {
    RewardPickup* rp = crowns[n]->GetBehaviour<RewardPickup>();
    EXPECT_EQ(rp->index, static_cast<int>(n));
    EXPECT_FLOAT_EQ(rp->points, 300);
    EXPECT_TRUE(rp->crown->isShown());
    EXPECT_FALSE(rp->plus->isShown());
    ExpectNear(crowns[n]->transform()->position(), last->position() - last->right() * (4.0f * (n + 1) + 5));
  }
  EXPECT_EQ(w.gc->dropObject(), nullptr);
  w.StepSeconds(1.5f);
  EXPECT_NE(w.gc->dropObject(), nullptr);
  EXPECT_FALSE(w.gc->mainObj->isShown());
  EXPECT_FLOAT_EQ(w.mom->speed, 0);
}

TEST(Scoring, ARunWithoutPerfectPassesPlacesNoCrowns) {
  GameWorld w(kTwoGates);
  w.BuildFirstLevel();
  w.gc->JustPlay();
  GameController::mainObjMass = 0.16f;
  Pass(w, 0);
  Pass(w, 1);
  w.StepSeconds(2);
  EXPECT_TRUE(Pickups(true).empty());
  EXPECT_EQ(Pickups(false).size(), 2u);
  EXPECT_NE(w.gc->dropObject(), nullptr);
}

TEST(Scoring, ACollisionStopsTheRunAndClearsItsScoresBeforeReporting) {
  GameWorld w(kTwoGates);
  w.BuildFirstLevel();
  Vars::currentLevel = 1;  // no tutorial pause
  w.gc->JustPlay();
  Pass(w, 0);
  size_t scoresAtReport = 99;
  float totalAtReport = -1;
  GameController::logAppEvent = [&](const std::string& e) {
    w.events.push_back(e);
    scoresAtReport = w.gc->scores.size();
    totalAtReport = GameController::TotalScore;
  };
  w.gc->DetectedCollision();
  EXPECT_FALSE(w.mom->startmove());
  EXPECT_EQ(w.events, std::vector<std::string>{"Level Failed"});
  EXPECT_EQ(scoresAtReport, 0u);
  EXPECT_EQ(totalAtReport, 0);
}

TEST(Anchors, BackObjectHangsOnTheFirstAnchorStretchedByTheScoreTotal) {
  GameWorld w(kTwoGates);
  w.BuildFirstLevel();
  GameController* gc = w.gc;
  SceneObject* main = gc->mainObj.get();
  EXPECT_EQ(main->tag, "Sliceable");
  EXPECT_EQ(main->transform()->parent(), w.mainObjParent->transform());
  EXPECT_TRUE(main->transform()->localRotation() == Quaternion::Euler(-90, 0, 90));
  EXPECT_NEAR(main->transform()->localAngles().y, 90, 1e-3f);
  MainObjectAnchor* a = main->GetBehaviourInChildren<MainObjectAnchor>(true);
  EXPECT_EQ(gc->backObjAnchor.get(), a->transform());
  EXPECT_EQ(a->child.get(), gc->backObject.get());
  Transform* back = gc->backObject->transform();
  EXPECT_EQ(back->parent(), a->transform());
  ExpectNear(back->localPosition(), {-0.15f, 0, 0});
  ExpectNear(back->localScale(), {1, 1, 1});
  EXPECT_NEAR(a->transform()->localScale().x, 0.0001f, 1e-7f);
  EXPECT_EQ(gc->backObject->GetBehaviour<Renderer>()->sharedMaterial, w.backMat);
  EXPECT_EQ(gc->backObject->GetBehaviour<ColliderDetector>(), nullptr);
  EXPECT_EQ(gc->backObject->GetBehaviour<MeshCollider>(), nullptr);
  // The back object keeps its own free anchor, so the chain goes on behind it.
  MainObjectAnchor* backAnchor = gc->backObject->GetBehaviourInChildren<MainObjectAnchor>(true);
  ASSERT_NE(backAnchor, nullptr);
  EXPECT_FALSE(backAnchor->child);

  GameController::TotalScore = 900;
  gc->MakeNewMainObject();
  EXPECT_NEAR(gc->backObjAnchor->localScale().x, 0.9001f, 1e-6f);
}

TEST(Anchors, CrownBoxesExtendTheChainAndTheDropCopyHangsFromItsFreeEnd) {
  GameWorld w(kTwoGates);
  w.BuildFirstLevel();
  GameController* gc = w.gc;
  w.mover->transform()->setPosition({3, 0, 250});
  for (int i = 0; i < 3; ++i) {
    gc->GrowMainObject(300, 5, true);  // no gate icons here: logged, and the box still hangs
    w.Step(2);
  }
  EXPECT_EQ(gc->crownsCollected(), 3);
  ExpectNear(gc->mainObj->transform()->localScale(), Vector3(1, 1, 1) * 1.331f);
  // main -> back -> box -> box -> box, the last box's anchor free.
  std::vector<MainObjectAnchor*> chain = gc->mainObj->GetBehavioursInChildren<MainObjectAnchor>(true);
  ASSERT_EQ(chain.size(), 5u);
  for (size_t i = 0; i + 1 < chain.size(); ++i) EXPECT_TRUE(chain[i]->child) << i;
  EXPECT_FALSE(chain.back()->child);
  EXPECT_EQ(chain[2]->child->name, "BoxCrown");
  ExpectNear(chain[2]->child->transform()->localPosition(), {-0.15f, 0, 0});

  gc->MakeDropObject();
  SceneObject* drop = gc->dropObject();
  ASSERT_NE(drop, nullptr);
  EXPECT_NE(drop->GetBehaviour<MainObjectAnchor>(), nullptr);
  EXPECT_FALSE(drop->GetBehaviour<MainObjectAnchor>()->child);
  ASSERT_EQ(drop->transform()->childCount(), 1);
  SceneObject* copy = drop->transform()->GetChild(0)->sceneObject();
  EXPECT_EQ(copy->name, "MainObject");
  w.Step();
  EXPECT_EQ(copy->GetBehaviour<ColliderDetector>(), nullptr);
  ExpectNear(drop->transform()->localPosition(), {0, 0, 0});
  EXPECT_TRUE(drop->transform()->localRotation() == Quaternion::Euler(0, 0, 90));
  EXPECT_FALSE(gc->mainObj->isShown());
  Vector3 p = gc->mainObj->transform()->position();
  ExpectNear(w.final3d->transform()->position(), {p.x, 0, p.z});
  // A second level end replaces the drop copy.
  Ref<SceneObject> first(drop);
  gc->MakeDropObject();
  w.Step();
  EXPECT_FALSE(first);
  EXPECT_NE(gc->dropObject(), nullptr);
}

TEST(Anchors, ACrownRightAfterACutHangsOnTheRidingBlockNotOnTheFallingPiece) {
  GameWorld w(kTwoGates);
  w.BuildFirstLevel();
  GameController* gc = w.gc;
  w.mover->transform()->setPosition({3, 0, 250});
  // A piece just cut off: a copy of the block, re-tagged, still under the block's parent and
  // made after it, so its free anchor comes last in the depth-first order.
  SceneObject* dropped = SceneObject::CopyTemplate(gc->mainObj.get(), gc->mainObjParent.get());
  dropped->tag = "Player";
  gc->GrowMainObject(300, 5, true);
  w.Step(2);
  // main -> back -> box: the back object's anchor holds the box.
  std::vector<MainObjectAnchor*> chain = gc->mainObj->GetBehavioursInChildren<MainObjectAnchor>(true);
  ASSERT_EQ(chain.size(), 3u);
  ASSERT_TRUE(chain[1]->child);
  EXPECT_EQ(chain[1]->child->name, "BoxCrown");
  for (MainObjectAnchor* a : dropped->GetBehavioursInChildren<MainObjectAnchor>(true))
    EXPECT_FALSE(a->child && a->child->name == "BoxCrown");
}

TEST(Anchors, APlusRestoresAFreshBlock) {
  GameWorld w(kTwoGates);
  w.BuildFirstLevel();
  GameController* gc = w.gc;
  Ref<SceneObject> old = gc->mainObj;
  gc->mainObj->GetBehaviour<MeshHolder>()->mesh()->vertices.resize(4);  // "cut"
  w.dissolve->SetFloat("_Amount", 0.2f);
  GameController::TotalScore = 300;
  gc->GrowMainObject(250, 0, false);
  EXPECT_TRUE(w.parentAnimator->IsTriggerSet("Collect"));
  w.Step(2);
  EXPECT_FALSE(old);
  ASSERT_TRUE(gc->mainObj);
  EXPECT_EQ(gc->mainObj->GetBehaviour<MeshHolder>()->mesh()->vertexCount(), 8);
  EXPECT_FLOAT_EQ(w.dissolve->GetFloat("_Amount"), 1);
  EXPECT_NEAR(gc->backObjAnchor->localScale().x, 0.3001f, 1e-6f);
  EXPECT_EQ(SceneObject::FindAllWithTag("Sliceable").size(), 2u);
}

TEST(Anchors, ACrownBoxGlowsFromTwentyTimesItsEmissionDownToAboutOnce) {
  GameWorld w(kTwoGates);
  w.BuildFirstLevel();
  w.gc->GrowMainObject(300, 0, true);
  w.Step(2);  // one frame's wait, then the box hangs and its glow starts
  MainObjectAnchor* end = nullptr;
  for (MainObjectAnchor* a : w.gc->mainObj->GetBehavioursInChildren<MainObjectAnchor>(true))
    if (a->child && a->child->name == "BoxCrown") end = a;
  ASSERT_NE(end, nullptr);
  Material* m = end->child->GetBehaviour<Renderer>()->material();
  float r = m->GetColor("_EmissionColor").r;
  EXPECT_GT(r, 15);   // 20 times 1, less one or two frames of fall
  EXPECT_LE(r, 20);
  w.StepSeconds(0.5f);
  r = m->GetColor("_EmissionColor").r;
  EXPECT_LE(r, 1.0f);
  EXPECT_GT(r, 0.0f);
  EXPECT_NEAR(m->GetColor("_EmissionColor").g, r * 0.5f, 1e-5f);  // the colour's own proportions
}
