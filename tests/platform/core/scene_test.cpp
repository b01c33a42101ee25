/*
 * Checks the scene graph through an Engine: transforms and siblings, lookups, deferred
 * destruction, copies of templates, and the hooks behaviours receive. Objects are made with static
 * calls while an Engine exists, so each test builds its engine first, and a Frame call is what
 * carries out pending destroys and runs starts and updates. Hooks report into a vector owned by
 * the test, which has to outlive the last hook that writes to it.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"

using namespace cm;

namespace {
// Compares each axis separately but prints both whole vectors, so one failing axis still shows the
// full picture.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}

// Carries each kind of field a copy has to handle: a reference to an object, one to a behaviour, a
// list of references and a plain value.
struct Link : BehaviourT<Link> {
  Ref<SceneObject> target;
  Ref<Link> peer;
  std::vector<Ref<Transform>> list;
  int value = 0;
};

struct Marker : BehaviourT<Marker> {
  int id = 0;
};
}  // namespace

// Numbers for the reparenting: b lies 5 along world z from a. Turned by 90 degrees about y, a has
// its right axis along world -z, so the offset is -5 on its local x, and its scale of 2 halves
// that to -2.5.
TEST(Scene, SetParentKeepsWorldPlacementAndSiblingOrder) {
  Engine e;
  SceneObject* a = SceneObject::Create("a");
  a->transform()->setPosition({1, 0, 0});
  a->transform()->setEulerAngles({0, 90, 0});
  a->transform()->setLocalScale({2, 2, 2});
  SceneObject* b = SceneObject::Create("b");
  b->transform()->setPosition({1, 0, 5});
  b->transform()->SetParent(a->transform());
  ExpectNear(b->transform()->position(), {1, 0, 5});
  ExpectNear(b->transform()->localPosition(), {-2.5f, 0, 0});
  ExpectNear(a->transform()->LocalToWorld(b->transform()->localPosition()), {1, 0, 5});
  ExpectNear(a->transform()->WorldToLocal({1, 0, 5}), {-2.5f, 0, 0});
  // Directions ignore scale: the result has length 1 although a is scaled by 2.
  ExpectNear(a->transform()->InverseTransformDirection({1, 0, 0}), {0, 0, 1});
  // World scale is kept too, so under a parent of scale 2 the local scale has to become 0.5.
  ExpectNear(b->transform()->lossyScale(), {1, 1, 1});

  SceneObject* c = SceneObject::Create("c", a->transform());
  SceneObject* d = SceneObject::Create("d", a->transform());
  EXPECT_EQ(d->transform()->GetSiblingIndex(), 2);
  // The children were b, c, d; moving d to the front gives d, b, c, which pushes c from index 1 to
  // 2.
  d->transform()->SetSiblingIndex(0);
  EXPECT_EQ(a->transform()->GetChild(0), d->transform());
  EXPECT_EQ(c->transform()->GetSiblingIndex(), 2);
  EXPECT_EQ(a->transform()->Find("c"), c->transform());
}

TEST(Scene, FindByTagSkipsInactiveAndTemplatesInCreationOrder) {
  Engine e;
  // Made first and given the same tag, so it would head the results if templates were searched.
  SceneObject* t = e.templates().Create("template");
  t->tag = "Portal";
  SceneObject* a = SceneObject::Create("a");
  SceneObject* b = SceneObject::Create("b");
  SceneObject* c = SceneObject::Create("c");
  for (SceneObject* o : {a, b, c}) o->tag = "Portal";
  b->SetShown(false);
  SceneObject* parent = SceneObject::Create("p");
  SceneObject* child = SceneObject::Create("child", parent->transform());
  child->tag = "Portal";
  // The child is not hidden itself; its hidden parent is enough to keep it out of the search.
  parent->SetShown(false);
  auto found = SceneObject::FindAllWithTag("Portal");
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0], a);
  EXPECT_EQ(found[1], c);
  EXPECT_EQ(SceneObject::FindWithTag("Portal"), a);
}

TEST(Scene, DepthFirstSearchFindsSelfFirst) {
  Engine e;
  SceneObject* root = SceneObject::Create("root");
  SceneObject* a = SceneObject::Create("a", root->transform());
  SceneObject* a1 = SceneObject::Create("a1", a->transform());
  SceneObject* b = SceneObject::Create("b", root->transform());
  a1->AddBehaviour<Marker>()->id = 2;
  b->AddBehaviour<Marker>()->id = 3;
  // The root has no Marker yet. The search goes down through a to a1 before it looks at b, so the
  // deeper id 2 wins over the shallower id 3.
  EXPECT_EQ(root->GetBehaviourInChildren<Marker>()->id, 2);
  root->AddBehaviour<Marker>()->id = 1;
  auto all = root->GetBehavioursInChildren<Marker>();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->id, 1);
  EXPECT_EQ(all[1]->id, 2);
  EXPECT_EQ(all[2]->id, 3);
}

// Destroy only marks the object. References, and lookup by name, keep working until the end of the
// frame, when the object, its behaviours and its transform read null together.
TEST(Scene, DestroyedReferenceReadsNullOnlyAfterTheFrameEnds) {
  Engine e;
  SceneObject* o = SceneObject::Create("o");
  Marker* m = o->AddBehaviour<Marker>();
  Ref<SceneObject> ro(o);
  Ref<Marker> rm(m);
  Ref<Transform> rt(o->transform());
  SceneObject::Destroy(o);
  EXPECT_TRUE(ro);
  EXPECT_TRUE(rm);
  EXPECT_EQ(SceneObject::Find("o"), o);  // still reachable this frame
  e.Frame(0.02f);
  EXPECT_FALSE(ro);
  EXPECT_TRUE(rm == nullptr);
  EXPECT_TRUE(rt == nullptr);
  // Access through an expired Ref throws instead of reaching the destroyed behaviour.
  EXPECT_THROW(rm->id = 1, NullReference);
}

// A reference to something inside the copied tree must point at its counterpart in the copy, and
// one to something outside must stay as it was. The two Links refer to each other, so the
// remapping also has to cope with a cycle.
TEST(Scene, TemplateCopyRemapsInternalReferencesAndKeepsExternalOnes) {
  Engine e;
  SceneObject* outside = SceneObject::Create("outside");
  SceneObject* t = e.templates().Create("gate");
  t->transform()->setLocalPosition({1, 2, 3});
  SceneObject* part = e.templates().Create("part", t->transform());
  Link* root = t->AddBehaviour<Link>();
  Link* inner = part->AddBehaviour<Link>();
  root->target = part;
  root->peer = inner;
  // Mixes both kinds in one list, so remapping has to be decided for each element and not for the
  // list as a whole.
  root->list = {part->transform(), outside->transform()};
  root->value = 7;
  inner->target = outside;
  inner->peer = root;
  e.templates().Register("Portals/gate", t);

  SceneObject* holder = SceneObject::Create("holder");
  holder->transform()->setPosition({10, 0, 0});
  SceneObject* copy = SceneObject::CopyTemplate(e.templates().Load("Portals/gate"), holder->transform());
  ExpectNear(copy->transform()->localPosition(), {1, 2, 3});
  // The copy keeps the template's local position under its new parent: (10, 0, 0) plus (1, 2, 3).
  ExpectNear(copy->transform()->position(), {11, 2, 3});
  Link* cr = copy->GetBehaviour<Link>();
  SceneObject* cpart = copy->transform()->GetChild(0)->sceneObject();
  Link* ci = cpart->GetBehaviour<Link>();
  // If the copy shared the template's behaviour, the value check below would pass without proving
  // anything, so the test stops here.
  ASSERT_NE(cr, root);
  EXPECT_EQ(cr->value, 7);
  EXPECT_EQ(cr->target.get(), cpart);
  EXPECT_EQ(cr->peer.get(), ci);
  EXPECT_EQ(cr->list[0].get(), cpart->transform());
  EXPECT_EQ(cr->list[1].get(), outside->transform());
  EXPECT_EQ(ci->target.get(), outside);
  EXPECT_EQ(ci->peer.get(), cr);
  // The template itself is untouched.
  EXPECT_EQ(root->target.get(), part);
  EXPECT_EQ(inner->peer.get(), root);
}

namespace {
// Records each hook as it is called. The hooks use log unchecked, so it must be set before the
// first one runs: through the constructor for an object in the scene, where set-up happens inside
// AddBehaviour, or afterwards for a template, which gets no calls.
struct Counter : BehaviourT<Counter> {
  explicit Counter(std::vector<std::string>* l = nullptr) : log(l) {}
  std::vector<std::string>* log;
  void Setup() override { log->push_back("setup"); }
  void OnEnable() override { log->push_back("enable"); }
  void Start() override { log->push_back("start"); }
  void FrameTick() override { log->push_back("update"); }
  void OnDisable() override { log->push_back("disable"); }
  void OnDestroy() override { log->push_back("destroy"); }
};
}  // namespace

TEST(Scene, LifecycleOfACopiedTemplate) {
  Engine e;
  std::vector<std::string> log;
  SceneObject* t = e.templates().Create("t");
  // The copy receives this pointer along with the other fields, so its set-up can already write to
  // the log.
  t->AddBehaviour<Counter>()->log = &log;
  EXPECT_TRUE(log.empty());  // templates get no calls
  SceneObject* c = SceneObject::CopyTemplate(t);
  EXPECT_EQ(log, (std::vector<std::string>{"setup", "enable"}));
  e.Frame(0.02f);
  // Hiding and showing gives one disable and one enable; neither set-up nor start is repeated.
  c->SetShown(false);
  c->SetShown(true);
  // Takes effect at the end of the next frame, so one more update is logged before disable and
  // destroy. It also ends the copy's hooks while the log still exists, since the log is destroyed
  // before the engine.
  SceneObject::Destroy(c);
  e.Frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"setup", "enable", "start", "update", "disable", "enable", "update",
                                           "disable", "destroy"}));
}

// An engine that goes tears its scene down as a destroy of every object would: each behaviour
// that was set up is disabled and destroyed, parents before children, while the others are still
// there; a behaviour never set up (under an inactive parent) gets neither call.
TEST(Scene, TeardownDestroysEveryBehaviourAsADestroyDoes) {
  // Lives outside the inner block because the engine's destructor at its end still writes here.
  std::vector<std::string> log;
  struct Named : BehaviourT<Named> {
    std::vector<std::string>* log = nullptr;
    Ref<SceneObject> peer;  ///< still readable from the callbacks
    // Names the peer only if its reference still reads as set, so the log shows which objects were
    // reachable during teardown.
    void OnDisable() override { log->push_back("disable " + name() + (peer ? " sees " + peer->name : "")); }
    void OnDestroy() override { log->push_back("destroy " + name()); }
  };
  {
    Engine e;
    SceneObject* parent = SceneObject::Create("parent");
    SceneObject* child = SceneObject::Create("child", parent->transform());
    SceneObject* sleeper = SceneObject::Create("sleeper");
    sleeper->SetShown(false);
    // The third object sits under the hidden sleeper, so its behaviour is never set up and must be
    // missing from the log.
    for (SceneObject* o : {parent, child, SceneObject::Create("unset", sleeper->transform())}) {
      auto* b = o->AddBehaviour<Named>();
      b->log = &log;
      b->peer = o == parent ? child : parent;
    }
    e.Frame(0.02f);
  }
  // The child still sees the parent after the parent's OnDestroy has run, so objects are released
  // only after all the callbacks.
  EXPECT_EQ(log, (std::vector<std::string>{"disable parent sees child", "destroy parent", "disable child sees parent",
                                           "destroy child"}));
}

TEST(Scene, ExceptionInABehaviourIsLoggedAndTheFrameGoesOn) {
  struct Thrower : BehaviourT<Thrower> {
    void FrameTick() override { throw std::runtime_error("Intersect outside of line"); }
  };
  std::vector<std::string> log;  // before the engine: its teardown still calls the counter
  Engine e;
  LogCapture cap;
  SceneObject::Create("a")->AddBehaviour<Thrower>();
  // The log goes in through the constructor because Setup writes to it before AddBehaviour
  // returns.
  SceneObject::Create("b")->AddBehaviour<Counter>(&log);
  e.Frame(0.02f);
  EXPECT_TRUE(cap.Contains("Intersect outside of line", LogLevel::Error));
  // The second object got its update in the same frame in which the first one threw.
  EXPECT_EQ(log.back(), "update");
}

TEST(Scene, MeshInstanceIsPerObject) {
  Engine e;
  auto shared = std::make_shared<Mesh>();
  shared->vertices = {{0, 0, 0}};
  SceneObject* a = SceneObject::Create("a");
  a->AddBehaviour<MeshHolder>()->setMesh(shared);
  // CopyTemplate also takes an ordinary scene object. The copy is made before a's mesh is changed,
  // so both start from the same shared mesh.
  SceneObject* b = SceneObject::CopyTemplate(a);
  // Asking the holder for its mesh yields one that belongs to this object alone; a write through
  // it reaches neither the shared mesh nor the copy's.
  a->GetBehaviour<MeshHolder>()->mesh()->vertices[0] = {1, 1, 1};
  EXPECT_TRUE(Vector3::Exactly(shared->vertices[0], {0, 0, 0}));
  EXPECT_TRUE(Vector3::Exactly(b->GetBehaviour<MeshHolder>()->mesh()->vertices[0], {0, 0, 0}));
}
