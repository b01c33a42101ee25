// Contacts: trigger and collision enter/exit against the block-through-a-hole scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/bullet/BulletPhysics.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/platform/physics/PhysicsScenes.h"

namespace cm {
namespace {

using Lines = std::vector<std::string>;

class Recorder : public BehaviourT<Recorder> {
 public:
  Lines* out = nullptr;
  void OnOverlapEnter(Collider* o) override { out->push_back(name() + " enter " + o->name()); }
  void OnOverlapExit(Collider* o) override { out->push_back(name() + " exit " + o->name()); }
  void OnContactEnter(const Collision& c) override {
    out->push_back(name() + " hit " + c.sceneObject->name + (c.rigidbody ? " body" : ""));
    lastPoint = c.point;
    EXPECT_EQ(c.collider->sceneObject(), c.sceneObject);
    EXPECT_EQ(c.transform, c.sceneObject->transform());
  }
  Vector3 lastPoint;
  void OnContactExit(const Collision& c) override { out->push_back(name() + " unhit " + c.sceneObject->name); }
};

Recorder* Record(SceneObject* o, Lines& out) {
  auto* r = o->AddBehaviour<Recorder>();
  r->out = &out;
  return r;
}

int Count(const Lines& l, const std::string& s) { return static_cast<int>(std::count(l.begin(), l.end(), s)); }

class ContactsTest : public ::testing::Test {
 protected:
  Engine engine;
  BulletPhysics physics{engine};
  Scene& scene = engine.scene();
  Lines log;

  /// Moves `o` from z0 to z1 in steps, one frame per step.
  void Sweep(SceneObject* o, float z0, float z1, float step = 0.05f) {
    for (float z = z0; z <= z1 + 1e-4f; z += step) {
      Vector3 p = o->transform()->position();
      o->transform()->setPosition(Vector3(p.x, p.y, z));
      engine.Frame(0.02f);
    }
    engine.Frame(0.02f);
  }
};

TEST_F(ContactsTest, BlockThroughHoleTouchesOnlyWhenTooLarge) {
  struct Case {
    float scale;
    int enters;
  } cases[] = {{0.98f, 0}, {1.02f, 1}, {0.5f, 0}, {1.3f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Lines l;
    SceneObject* wall = scenes::MakeWall(scene);
    SceneObject* block = scenes::MakeBlock(scene, scenes::kHole * c.scale, Vector3(0, 0, -3));
    Record(wall, l);
    Record(block, l);
    Sweep(block, -3, 3);
    EXPECT_EQ(Count(l, "Block enter Wall"), c.enters);
    EXPECT_EQ(Count(l, "Wall enter Block"), c.enters);
    // Out on the far side, the pair has ended.
    EXPECT_EQ(Count(l, "Block exit Wall"), c.enters);
    SceneObject::Destroy(wall);
    SceneObject::Destroy(block);
    engine.Frame(0.02f);
  }
}

TEST_F(ContactsTest, BlockOffCentreTouchesTheHoleEdge) {
  // Fits by 2% but is shifted sideways by more than the gap.
  SceneObject* wall = scenes::MakeWall(scene);
  SceneObject* block = scenes::MakeBlock(scene, scenes::kHole * 0.98f, Vector3(0.05f, 0, -3));
  Record(wall, log);
  Sweep(block, -3, 3);
  EXPECT_EQ(Count(log, "Wall enter Block"), 1);
}

TEST_F(ContactsTest, TwoTriggersOnOneObjectGiveTwoEntersInCreationOrder) {
  SceneObject* gate = scene.Create("Gate");
  auto* front = gate->AddBehaviour<BoxCollider>();
  front->isTrigger = true;
  front->center = Vector3(0, 0, -0.5f);
  front->size = Vector3(1, 1, 0.2f);
  auto* back = gate->AddBehaviour<BoxCollider>();
  back->isTrigger = true;
  back->center = Vector3(0, 0, 0.5f);
  back->size = Vector3(1, 1, 0.2f);
  SceneObject* later = scenes::MakeGateTrigger(scene, Vector3(0, 0, 0), "Later");
  Record(gate, log);
  Record(later, log);
  SceneObject* ball = scene.Create("Ball");
  ball->AddBehaviour<SphereCollider>()->radius = 0.2f;
  ball->transform()->setPosition(Vector3(0, 0, -2));
  Record(ball, log);
  Sweep(ball, -2, 2, 0.1f);
  EXPECT_EQ(Count(log, "Gate enter Ball"), 2);
  EXPECT_EQ(Count(log, "Gate exit Ball"), 2);
  EXPECT_EQ(Count(log, "Ball enter Gate"), 2);
  EXPECT_EQ(Count(log, "Later enter Ball"), 1);

  // All three at once: enters follow the colliders' creation order.
  log.clear();
  SceneObject* wide = scene.Create("Wide");
  wide->AddBehaviour<BoxCollider>()->size = Vector3(1, 1, 3);
  Record(wide, log);
  engine.Frame(0.02f);
  Lines gateSide;
  for (auto& s : log)
    if (s.rfind("Wide", 0) != 0) gateSide.push_back(s);
  EXPECT_EQ(gateSide, (Lines{"Gate enter Wide", "Gate enter Wide", "Later enter Wide"}));
}

TEST_F(ContactsTest, CollisionNeedsTwoSolidsAndABody) {
  // A solid block on a kinematic body runs into a solid pickup: a collision, not a trigger.
  SceneObject* carrier = scene.Create("Carrier");
  auto* rb = carrier->AddBehaviour<Rigidbody>();
  rb->isKinematic = true;
  SceneObject* block = scene.Create("Block", carrier->transform());
  block->AddBehaviour<BoxCollider>();
  SceneObject* sensor = scene.Create("Sensor", carrier->transform());  // same body: never touches the block
  sensor->AddBehaviour<SphereCollider>()->isTrigger = true;
  SceneObject* pickup = scene.Create("Pickup");
  pickup->AddBehaviour<SphereCollider>()->radius = 0.5f;
  pickup->transform()->setPosition(Vector3(0, 0, 2));
  SceneObject* bare = scene.Create("Bare");  // solid, no body: no contact with the pickup
  bare->AddBehaviour<BoxCollider>();
  bare->transform()->setPosition(Vector3(0.8f, 0, 2));
  Record(block, log);
  Record(carrier, log);
  Record(pickup, log);
  Record(bare, log);
  Record(sensor, log);
  carrier->transform()->setPosition(Vector3(0, 0, -2));
  for (int i = 0; i < 30; ++i) {
    carrier->transform()->Translate(Vector3(0, 0, 0.1f));
    engine.Frame(0.02f);
  }
  EXPECT_EQ(Count(log, "Pickup hit Block body"), 1);
  EXPECT_EQ(Count(log, "Block hit Pickup"), 1);
  EXPECT_EQ(Count(log, "Carrier hit Pickup"), 1);  // the body's object hears too
  // The contact point lies where the block's front face meets the ball.
  EXPECT_NEAR(pickup->GetBehaviour<Recorder>()->lastPoint.z, 1.5f, 0.11f);
  EXPECT_EQ(Count(log, "Pickup hit Bare"), 0);
  EXPECT_EQ(Count(log, "Bare hit Pickup"), 0);
  for (auto& s : log) {
    EXPECT_EQ(s.find("Block enter"), std::string::npos) << s;
    EXPECT_EQ(s.find("Sensor enter Block"), std::string::npos) << s;
  }
  EXPECT_EQ(Count(log, "Sensor enter Pickup"), 1);
  // The kinematic body was not moved by gravity.
  EXPECT_FLOAT_EQ(carrier->transform()->position().y, 0);
}

class Killer : public BehaviourT<Killer> {
 public:
  void OnOverlapEnter(Collider* o) override { o->sceneObject()->SetShown(false); }
};

TEST_F(ContactsTest, CallbacksNeverReachDestroyedOrDisabledObjects) {
  SceneObject* trap = scenes::MakeGateTrigger(scene, Vector3(0, 0, 0), "Trap");
  trap->AddBehaviour<Killer>();
  SceneObject* victim = scene.Create("Victim");
  victim->AddBehaviour<SphereCollider>()->radius = 0.3f;
  victim->transform()->setPosition(Vector3(0, 0, 0));
  Record(victim, log);
  engine.Frame(0.02f);
  // The trap's side runs first (it was made first) and switches the victim off: no enter for it.
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(victim->isShownInTree());
  EXPECT_EQ(physics.contactCount(), 0u);

  // A destroyed object gets no exit, and its partner no dangling collider, in later frames.
  SceneObject* a = scenes::MakeGateTrigger(scene, Vector3(5, 0, 0), "A");
  SceneObject* b = scene.Create("B");
  b->AddBehaviour<SphereCollider>();
  b->transform()->setPosition(Vector3(5, 0, 0));
  Record(a, log);
  Record(b, log);
  engine.Frame(0.02f);
  EXPECT_EQ(log, (Lines{"A enter B", "B enter A"}));
  log.clear();
  SceneObject::Destroy(b);
  engine.RunFrames(3, 0.02f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(physics.contactCount(), 0u);
  // Re-enabling a collider starts its pairs afresh.
  victim->SetShown(true);
  engine.Frame(0.02f);
  EXPECT_EQ(Count(log, "Victim enter Trap"), 0);  // switched off again by the trap before its turn
  EXPECT_FALSE(victim->isShownInTree());
}

TEST_F(ContactsTest, ChangesTakeEffectAtTheNextStep) {
  SceneObject* gate = scenes::MakeGateTrigger(scene, Vector3(0, 0, 0));
  Record(gate, log);
  SceneObject* box = scene.Create("Box");
  auto* bc = box->AddBehaviour<BoxCollider>();
  box->transform()->setPosition(Vector3(0, 0, 1.5f));
  engine.Frame(0.02f);
  EXPECT_TRUE(log.empty());
  box->transform()->setLocalScale(Vector3(1, 1, 3));  // reaches z = 0 now
  engine.Frame(0.02f);
  EXPECT_EQ(log, (Lines{"Gate enter Box"}));
  engine.RunFrames(5, 0.02f);  // resting overlap: still one pair, no new reports
  EXPECT_EQ(log, (Lines{"Gate enter Box"}));
  EXPECT_EQ(physics.contactCount(), 1u);
  // A flag change alone ends the pair: two solids without a body do not touch.
  auto* gc = gate->GetBehaviour<BoxCollider>();
  gc->isTrigger = false;
  engine.Frame(0.02f);
  EXPECT_EQ(physics.contactCount(), 0u);
  gc->isTrigger = true;
  engine.Frame(0.02f);
  EXPECT_EQ(physics.contactCount(), 1u);
  log = {"Gate enter Box"};
  bc->center = Vector3(0, 0, 1);  // scaled by 3: the shape moves 3 away
  engine.Frame(0.02f);
  EXPECT_EQ(log, (Lines{"Gate enter Box", "Gate exit Box"}));
  bc->setEnabled(false);
  bc->center = Vector3();
  engine.Frame(0.02f);
  EXPECT_EQ(log.size(), 2u);
  bc->setEnabled(true);
  engine.Frame(0.02f);
  EXPECT_EQ(log.back(), "Gate enter Box");

  // A mesh edited in place is re-read (its version changed).
  SceneObject* block = scenes::MakeBlock(scene, 0.2f, Vector3(0, 3, 0));
  engine.Frame(0.02f);
  EXPECT_EQ(Count(log, "Gate enter Block"), 0);
  auto* mc = block->GetBehaviour<MeshCollider>();
  for (Vector3& v : mc->commonMesh->vertices) v.y -= 3;
  mc->commonMesh->RecalculateBounds();
  engine.Frame(0.02f);
  EXPECT_EQ(Count(log, "Gate enter Block"), 1);
}

TEST_F(ContactsTest, TemplatesStayOutOfTheWorldUntilCopied) {
  SceneObject* gate = scenes::MakeGateTrigger(scene, Vector3(0, 0, 0));
  Record(gate, log);
  SceneObject* t = engine.templates().Create("Piece");
  t->AddBehaviour<BoxCollider>();
  engine.RunFrames(2, 0.02f);
  EXPECT_TRUE(log.empty());
  SceneObject::CopyTemplate(t);
  engine.Frame(0.02f);
  EXPECT_EQ(log, (Lines{"Gate enter Piece"}));
}

TEST(ContactsLateWorld, AWorldMadeLaterPicksUpEnabledColliders) {
  Engine engine;
  Lines log;
  SceneObject* gate = scenes::MakeGateTrigger(engine.scene(), Vector3(0, 0, 0));
  Record(gate, log);
  SceneObject* box = engine.scene().Create("Box");
  box->AddBehaviour<BoxCollider>();
  engine.Frame(0.02f);
  {
    BulletPhysics physics(engine);
    engine.Frame(0.02f);
    EXPECT_EQ(log, (Lines{"Gate enter Box"}));
  }
  // The world is gone; colliders outlive it and frames go on.
  engine.Frame(0.02f);
  EXPECT_EQ(box->GetBehaviour<BoxCollider>()->world(), nullptr);
}

}  // namespace
}  // namespace cm
