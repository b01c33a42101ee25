// Contacts on the Bullet world: the ghost's pass or fail sign, a wall touching the block, and the
// gate part counting the block's colliders.
#include "game/BuildingDetect.h"
#include "GameWorld.h"
#include "platform/bullet/BulletPhysics.h"
#include "platform/physics/Rigidbody.h"
#include "ui/PassMark.h"

using namespace cm;
using namespace cm::test;

namespace {
const std::string kOneGate = "0,0,0,0,0,V_,0,0,0,0,0,0,0,0,0,0,V_Square,0,0,0,0,0,0,0,0,0,0,V_";

// The gate sign as the scene has it: its set-up publishes the two signs to the game.
struct Signs {
  SceneObject* good = SceneObject::Create("good");
  SceneObject* bad = SceneObject::Create("bad");
  Signs() {
    SceneObject* o = SceneObject::Create("PassMark");
    o->SetShown(false);
    PassMark* mark = o->AddBehaviour<PassMark>();
    mark->good = good;
    mark->bad = bad;
    mark->lineMat = std::make_shared<Material>("Line");
    o->SetShown(true);
  }
  ~Signs() {
    PassMark::goodS = nullptr;
    PassMark::badS = nullptr;
    PassMark::lineMatS = nullptr;
  }
};

// What the slicing code does after a cut: a new mesh on the block, then the lane and ghost rebuilt.
void Cut(GameWorld& w, Vector3 size) {
  w.gc->mainObj->GetBehaviour<MeshHolder>()->setMesh(BoxMesh(size));
  w.gc->CreateLaneParent(w.gc->mainObj->GetBehaviour<MeshHolder>()->mesh());
}
}  // namespace

TEST(Contacts, TheGhostShowsWhetherTheCutShapeFitsTheNextGate) {
  GameWorld w(kOneGate);
  BulletPhysics physics(w.engine);
  Signs signs;
  w.BuildFirstLevel();
  // The uncut block touches the bar.
  w.StepSeconds(0.25f);
  EXPECT_TRUE(DetectPassInAdvance::collided);
  EXPECT_TRUE(signs.bad->isShown());
  EXPECT_FALSE(signs.good->isShown());

  Cut(w, {0.6f, 0.6f, 0.6f});
  EXPECT_FALSE(signs.bad->isShown());  // both signs hidden until the report
  EXPECT_FALSE(signs.good->isShown());
  w.StepSeconds(0.25f);
  EXPECT_FALSE(DetectPassInAdvance::collided);
  EXPECT_TRUE(signs.good->isShown());
  EXPECT_FALSE(signs.bad->isShown());
}

TEST(Contacts, TwoCutsWithinTheReportShowOnlyTheSecondSign) {
  GameWorld w(kOneGate);
  BulletPhysics physics(w.engine);
  Signs signs;
  w.BuildFirstLevel();
  w.StepSeconds(0.25f);
  LogCapture cap;
  Cut(w, {0.6f, 0.6f, 0.6f});
  w.StepSeconds(0.1f);
  Cut(w, {1, 1, 1});
  w.StepSeconds(0.3f);
  EXPECT_EQ(cap.Count(": I collided = "), 1);
  EXPECT_TRUE(cap.Contains("I collided = True"));
  EXPECT_TRUE(signs.bad->isShown());
}

TEST(Contacts, AWallTouchingTheBlockFailsTheRun) {
  GameWorld w(kOneGate);
  BulletPhysics physics(w.engine);
  Signs signs;
  w.BuildFirstLevel();
  Vars::currentLevel = 1;
  w.gc->JustPlay();
  w.gc->scores = {300};
  // Put the block where the next gate's bar is.
  Transform* wall = w.gc->Portals[0]->transform()->parent()->Find("Wall");
  ASSERT_NE(wall, nullptr);
  w.mom->setStartmove(false);
  w.mainObjParent->transform()->setPosition(wall->position() + Vector3(0, 0.6f, 0));
  w.Step(2);
  EXPECT_EQ(w.events, std::vector<std::string>{"Level Failed"});
  EXPECT_TRUE(w.gc->scores.empty());
  EXPECT_FALSE(w.mom->startmove());
}

TEST(Contacts, TheGatePartCountsOnlyTheBlocksLayer) {
  GameWorld w(kOneGate);
  BulletPhysics physics(w.engine);
  Signs signs;
  w.BuildFirstLevel();
  PartElement* part = w.gc->Portals[0]->GetBehaviour<PartElement>();
  Vector3 at = part->transform()->position();
  SceneObject* other = SceneObject::Create("other");
  other->AddBehaviour<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
  other->AddBehaviour<Rigidbody>()->isKinematic = true;
  other->transform()->setPosition(at);
  w.Step(2);
  EXPECT_EQ(part->passCount, 0);
  for (int i = 0; i < 2; ++i) {
    SceneObject* piece = SceneObject::Create("piece");
    piece->layer = 11;
    piece->AddBehaviour<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    piece->AddBehaviour<Rigidbody>()->isKinematic = true;
    piece->transform()->setPosition(at);
  }
  w.Step(3);
  EXPECT_EQ(part->passCount, 2);
  EXPECT_EQ(w.gc->scores.size(), 1u);
  EXPECT_EQ(GameController::gate, 1);
}

// The block and its back object are two overlaps: the pass is scored on the second, not the
// first, and only once however many more come.
TEST(Contacts, TheGatePartScoresOnTheSecondOverlapAndOnlyOnce) {
  GameWorld w(kOneGate);
  BulletPhysics physics(w.engine);
  Signs signs;
  w.BuildFirstLevel();
  PartElement* part = w.gc->Portals[0]->GetBehaviour<PartElement>();
  const Vector3 at = part->transform()->position();
  const size_t scoresAfter[] = {0, 1, 1};  // after the 1st, 2nd and 3rd overlap
  for (size_t n = 0; n < std::size(scoresAfter); ++n) {
    SCOPED_TRACE("overlap " + std::to_string(n + 1));
    SceneObject* piece = SceneObject::Create("piece");
    piece->layer = 11;
    piece->AddBehaviour<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    piece->AddBehaviour<Rigidbody>()->isKinematic = true;
    piece->transform()->setPosition(at);
    w.Step(3);
    EXPECT_EQ(part->passCount, static_cast<int>(n + 1));
    EXPECT_EQ(w.gc->scores.size(), scoresAfter[n]);
    EXPECT_EQ(GameController::gate, static_cast<int>(scoresAfter[n]));
  }
}

TEST(Contacts, BuildingDetectRemovesOnlyObjectsNamedBld) {
  GameWorld w("");
  BulletPhysics physics(w.engine);
  SceneObject* zone = SceneObject::Create("zone");
  zone->AddBehaviour<BoxCollider>()->isTrigger = true;
  zone->AddBehaviour<BuildingDetect>();
  Ref<SceneObject> bld, other;
  for (const char* name : {"bld", "bld (1)"}) {
    SceneObject* o = SceneObject::Create(name);
    o->AddBehaviour<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
    o->AddBehaviour<Rigidbody>()->isKinematic = true;
    (std::string(name) == "bld" ? bld : other) = o;
  }
  w.Step(3);
  EXPECT_FALSE(bld);
  EXPECT_TRUE(other);
}

TEST(Contacts, ARunThroughTheLevelScoresTheGateAndEndsOnce) {
  // Start, rows 0..5 of column 5, the gate on row 2.
  GameWorld w("0,0,0,0,0,V_,0,0,0,0,0,0,0,0,0,0,V_,0,0,0,0,0,0,0,0,0,0,V_Square,0,0,0,0,0,0,0,0,0,0,V_,0,0,0,0,0,0,0,0,"
              "0,0,V_,0,0,0,0,0,0,0,0,0,0,V_");
  BulletPhysics physics(w.engine);
  Signs signs;
  w.BuildFirstLevel();
  // The block enters the gate part with two colliders of its layer: its hull and a child box.
  SceneObject* block = w.gc->mainObj.get();
  SceneObject* core = SceneObject::Create("core", block->transform());
  core->layer = 11;
  core->AddBehaviour<BoxCollider>()->size = {0.2f, 0.2f, 0.2f};
  // A cut that clears the bar above the hole.
  auto cut = BoxMesh({0.6f, 0.6f, 0.6f});
  block->GetBehaviour<MeshHolder>()->setMesh(cut);
  block->GetBehaviour<MeshCollider>()->commonMesh = cut;
  w.gc->CreateLaneParent(cut.get());

  w.mom->startPoz = {0, 0, 305};
  Vars::movementSpeed = 30;
  Vars::currentLevel = 1;  // no tutorial pause
  LogCapture cap;
  w.gc->JustPlay();
  w.StepSeconds(6);
  EXPECT_TRUE(w.events.empty()) << w.events.front();
  EXPECT_EQ(w.gc->scores, std::vector<float>{300});  // 0.3 against a hole of 0.25: clamped
  EXPECT_EQ(GameController::gate, 1);
  EXPECT_TRUE(signs.good->isShown());
  EXPECT_FALSE(w.mom->startmove());
  EXPECT_NE(w.gc->dropObject(), nullptr);
  EXPECT_EQ(cap.Count("MAX VALUE"), 1);
}
