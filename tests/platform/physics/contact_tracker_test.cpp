// Contact bookkeeping without a physics library: the touching pairs are handed in by hand, step
// by step, and the callbacks the behaviours get are read back.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Rigidbody.h"

using namespace cm;

namespace {

using Lines = std::vector<std::string>;

struct Recorder : BehaviourT<Recorder> {
  Lines* out = nullptr;
  std::string who;  // the object's name, or a tag naming which behaviour heard it
  void OnOverlapEnter(Collider* o) override { out->push_back(who + " enter " + o->name()); }
  void OnOverlapExit(Collider* o) override { out->push_back(who + " exit " + o->name()); }
  void OnContactEnter(const Collision& c) override {
    out->push_back(who + " hit " + c.sceneObject->name + (c.rigidbody ? " body" : ""));
    last = c;
  }
  void OnContactExit(const Collision& c) override { out->push_back(who + " unhit " + c.sceneObject->name); }
  Collision last;
};

// Takes a collider out of the bookkeeping from inside a callback.
struct Leaver : BehaviourT<Leaver> {
  ContactTracker* tracker = nullptr;
  ColliderEntry* victim = nullptr;
  bool keptAlive = false;
  void OnOverlapEnter(Collider*) override { keptAlive = tracker->Leave(*victim); }
};

class ContactTrackerTest : public testing::Test {
 protected:
  /// An object with a box collider and a recorder; its entry as a world would keep it.
  ColliderEntry* Make(const std::string& name, bool trigger, Transform* parent = nullptr) {
    SceneObject* o = SceneObject::Create(name, parent);
    auto* c = o->AddBehaviour<BoxCollider>();
    c->isTrigger = trigger;
    Listen(o, name);
    auto e = std::make_unique<ColliderEntry>();
    e->collider = c;
    e->owner = o;
    e->trigger = trigger;
    e->body = c->attachedRigidbody();
    e->order = ContactTracker::OrderOf(*c, entries.size());
    entries.push_back(std::move(e));
    return entries.back().get();
  }
  Recorder* Listen(SceneObject* o, const std::string& who) {
    auto* r = o->AddBehaviour<Recorder>();
    r->out = &log;
    r->who = who;
    return r;
  }
  static ContactPair Pair(ColliderEntry* a, ColliderEntry* b, Vector3 point = Vector3()) {
    ContactPair p;
    p.a = a;
    p.b = b;
    p.point = point;
    return p;
  }
  /// One step: the pairs touching now; returns the callbacks it made.
  Lines Step(std::vector<ContactPair> now) {
    log.clear();
    tracker.Update(now);
    return log;
  }

  Engine engine;
  ContactTracker tracker;
  std::vector<std::unique_ptr<ColliderEntry>> entries;
  Lines log;
};

TEST_F(ContactTrackerTest, ExitsComeBeforeEntersEachInCreationOrderEarlierSideFirst) {
  ColliderEntry* gate = Make("Gate", true);
  ColliderEntry* a = Make("A", false);
  ColliderEntry* b = Make("B", false);
  ColliderEntry* c = Make("C", false);
  // Sides in any order, repeats allowed: one pair each.
  EXPECT_EQ(Step({Pair(b, gate), Pair(gate, a), Pair(a, gate)}),
            (Lines{"Gate enter A", "A enter Gate", "Gate enter B", "B enter Gate"}));
  EXPECT_EQ(tracker.touching().size(), 2u);
  // Still touching: nothing to tell.
  EXPECT_EQ(Step({Pair(a, gate), Pair(gate, b)}), Lines{});
  // B leaves and C comes in the same step, C listed first: the exit still goes first.
  EXPECT_EQ(Step({Pair(c, gate), Pair(gate, a)}),
            (Lines{"Gate exit B", "B exit Gate", "Gate enter C", "C enter Gate"}));
  EXPECT_EQ(Step({}), (Lines{"Gate exit A", "A exit Gate", "Gate exit C", "C exit Gate"}));
  EXPECT_TRUE(tracker.touching().empty());
}

TEST_F(ContactTrackerTest, OnlyPairsThatCanReportAreKept) {
  struct Case {
    const char* what;
    bool triggerA, triggerB;
    bool bodyOnA, bodyOnB;
    Lines expected;
  };
  const Case cases[] = {
      {"two solids without a body", false, false, false, false, {}},
      {"a solid with a body meets a solid", false, false, true, false, {"X hit Y", "Y hit X body"}},
      {"two solids with bodies", false, false, true, true, {"X hit Y body", "Y hit X body"}},
      {"a trigger meets a solid", true, false, false, false, {"X enter Y", "Y enter X"}},
      {"two triggers", true, true, false, false, {"X enter Y", "Y enter X"}},
      {"a trigger meets a solid with a body", true, false, false, true, {"X enter Y", "Y enter X"}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    tracker = ContactTracker();
    ColliderEntry* x = Make("X", k.triggerA);
    ColliderEntry* y = Make("Y", k.triggerB);
    if (k.bodyOnA) x->body = x->owner->AddBehaviour<Rigidbody>();
    if (k.bodyOnB) y->body = y->owner->AddBehaviour<Rigidbody>();
    EXPECT_EQ(Step({Pair(x, y)}), k.expected);
    EXPECT_EQ(tracker.touching().size(), k.expected.empty() ? 0u : 1u);
    engine.scene().DestroyImmediate(x->owner);
    engine.scene().DestroyImmediate(y->owner);
  }
}

TEST_F(ContactTrackerTest, PartsOfOneObjectOrOneBodyNeverTouch) {
  ColliderEntry* a = Make("A", true);
  // A second collider on A's object.
  auto* second = a->owner->AddBehaviour<BoxCollider>();
  ColliderEntry sibling = *a;
  sibling.collider = second;
  sibling.order = ContactTracker::OrderOf(*second, 99);
  // Two children of one body.
  SceneObject* carrier = SceneObject::Create("Carrier");
  auto* body = carrier->AddBehaviour<Rigidbody>();
  ColliderEntry* left = Make("Left", true, carrier->transform());
  ColliderEntry* right = Make("Right", false, carrier->transform());
  EXPECT_EQ(left->body, body);
  EXPECT_EQ(right->body, body);
  EXPECT_EQ(Step({Pair(a, &sibling), Pair(left, right)}), Lines{});
  EXPECT_TRUE(tracker.touching().empty());
}

TEST_F(ContactTrackerTest, ContactsTellEachSideAboutTheOther) {
  ColliderEntry* wall = Make("Wall", false);
  ColliderEntry* ball = Make("Ball", false);
  auto* body = ball->owner->AddBehaviour<Rigidbody>();
  ball->body = body;
  auto* wallEar = wall->owner->GetBehaviour<Recorder>();
  auto* ballEar = ball->owner->GetBehaviour<Recorder>();
  EXPECT_EQ(Step({Pair(ball, wall, Vector3(1, 2, 3))}), (Lines{"Wall hit Ball body", "Ball hit Wall"}));
  EXPECT_EQ(wallEar->last.collider, ball->collider);
  EXPECT_EQ(wallEar->last.sceneObject, ball->owner);
  EXPECT_EQ(wallEar->last.transform, ball->owner->transform());
  EXPECT_EQ(wallEar->last.rigidbody, body);
  EXPECT_TRUE(Vector3::Exactly(wallEar->last.point, Vector3(1, 2, 3)));
  EXPECT_EQ(ballEar->last.collider, wall->collider);
  EXPECT_EQ(ballEar->last.rigidbody, nullptr);
  EXPECT_EQ(Step({}), (Lines{"Wall unhit Ball", "Ball unhit Wall"}));
}

TEST_F(ContactTrackerTest, CallbacksReachTheCollidersObjectThenItsBodysObject) {
  SceneObject* carrier = SceneObject::Create("Carrier");
  // The body is on the parent; the collider on the child.
  carrier->AddBehaviour<Rigidbody>();
  Listen(carrier, "Carrier");
  ColliderEntry* piece = Make("Piece", false, carrier->transform());
  // A disabled behaviour still hears it.
  Recorder* quiet = Listen(piece->owner, "Piece(disabled)");
  quiet->setEnabled(false);
  // A body on the collider's own object: its behaviours are told once.
  ColliderEntry* rock = Make("Rock", false);
  rock->body = rock->owner->AddBehaviour<Rigidbody>();
  EXPECT_EQ(Step({Pair(piece, rock)}), (Lines{"Piece hit Rock body", "Piece(disabled) hit Rock body",
                                              "Carrier hit Rock body", "Rock hit Piece body"}));
}

TEST_F(ContactTrackerTest, ACollidersLeavingEndsItsPairsSilently) {
  ColliderEntry* trap = Make("Trap", true);
  ColliderEntry* victim = Make("Victim", false);
  ColliderEntry* other = Make("Other", false);
  auto* leaver = trap->owner->AddBehaviour<Leaver>();
  leaver->tracker = &tracker;
  leaver->victim = victim;
  Listen(trap->owner, "Trap(after the leaver)");
  // The trap's side runs first and takes the victim out: no more calls about it, not even to the
  // trap's later behaviours; the pair is gone once the step ends; the entry had to live until then.
  EXPECT_EQ(Step({Pair(victim, trap)}), (Lines{"Trap enter Victim"}));
  EXPECT_TRUE(leaver->keptAlive);
  EXPECT_TRUE(tracker.touching().empty());
  EXPECT_EQ(Step({}), Lines{});

  // Leaving between steps: no exit, at once.
  ColliderEntry* gate = Make("Gate", true);
  EXPECT_EQ(Step({Pair(gate, other)}), (Lines{"Other enter Gate", "Gate enter Other"}));
  EXPECT_FALSE(tracker.Leave(*other));
  EXPECT_TRUE(tracker.touching().empty());
  EXPECT_EQ(Step({}), Lines{});
  // A removed entry handed in again is dropped.
  EXPECT_EQ(Step({Pair(gate, other)}), Lines{});
}

}  // namespace
