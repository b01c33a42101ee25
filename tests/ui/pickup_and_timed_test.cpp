// Pickups, and the small timed and debug behaviours.
#include <string>
#include <vector>

#include "platform/core/MeshHolder.h"
#include "platform/math/Mesh.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SpriteDrawer.h"
#include "ui/DebugLogObjectEnable.h"
#include "ui/DebugOptions.h"
#include "ui/DebugTheyTurnedMe.h"
#include "ui/DestroyMeTimed.h"
#include "ui/DisableMeTimed.h"
#include "ui/Example.h"
#include "ui/floatSineAnim.h"
#include "ui/ImageWithDebug.h"
#include "ui/LateDestroy.h"
#include "ui/RewardPickup.h"
#include "ui/TestLineMesh.h"
#include "UiScene.h"

namespace cmtest {
namespace {

// Drives pickups through hand-made contacts and small behaviours through counted frames, then
// reads the outcome from the scene, the log and the drawn colours. The pickup tests follow one
// path: build a pickup, pass a contact straight to its handler, check what happens at once, then
// run frames for what comes later. Timed needs only an engine, while the wireframe and line mesh
// tests use no fixture. Render settings are static and outlive a test, so tests that touch them
// set a known value first.
class Pickups : public UiScene {
 protected:
  void SetUp() override {
    UiScene::SetUp();
    engine.Frame(kDt);
    block = SceneObject::Create("MainObject");
    // Layer 11 is what makes a contact collect the pickup; the wall on layer 5 further down is
    // only logged.
    block->layer = 11;
    effectTemplate = engine.templates().Create("Effect");
  }
  RewardPickup* MakePickup(bool isCrown, float points, int index = 0) {
    SceneObject* o = SceneObject::Create(isCrown ? "crownPickup" : "plusPickup");
    // Effects() compares against exactly this position, so the two must change together.
    o->transform()->setPosition({2, 0, 7});
    // Hidden until every field is set, so nothing that runs on enabling sees a half-filled pickup.
    o->SetShown(false);
    auto* p = o->AddBehaviour<RewardPickup>();
    p->isCrown = isCrown;
    p->points = points;
    p->index = index;
    p->crown = SceneObject::Create("crownLook", o->transform());
    p->plus = SceneObject::Create("plusLook", o->transform());
    p->crownImg = p->crown->AddBehaviour<SpriteDrawer>();
    p->plusImg = p->plus->AddBehaviour<SpriteDrawer>();
    p->prefPickupEffect = effectTemplate;
    o->SetShown(true);
    return p;
  }
  // Only the other object and its transform are filled in; everything else in the contact keeps
  // its default.
  Collision Hit(SceneObject* other) {
    Collision c;
    c.sceneObject = other;
    c.transform = other->transform();
    return c;
  }
  // Reads every child of the message anchor in child order, so messages left from an earlier case
  // would show up in the result.
  std::vector<std::string> MessageSprites() const {
    std::vector<std::string> r;
    for (Transform* c : msgs->anchor->transform()->children())
      r.push_back(SpriteName(c->sceneObject()->GetBehaviourInChildren<Image>(true)));
    return r;
  }
  int Effects() {
    int n = 0;
    for (auto& o : engine.scene().objects())
      if (o->name == "Effect" && o->transform()->position() == Vector3(2, 0, 7)) ++n;
    return n;
  }
  SceneObject* block = nullptr;
  SceneObject* effectTemplate = nullptr;
};

// The split lies just above 200: exactly 200 still gives msgGood then msgBad, while 201 gives
// msgPlus then msgCrown.
TEST_F(Pickups, PlusMessagesDependOnTheGateScore) {
  struct Case {
    float points;
    std::vector<std::string> first, both;
  };
  for (const Case& c : {Case{200, {"msgGood"}, {"msgGood", "msgBad"}}, Case{201, {"msgPlus"}, {"msgPlus", "msgCrown"}},
                        Case{300, {"msgPlus"}, {"msgPlus", "msgCrown"}}, Case{12.5f, {"msgGood"}, {"msgGood", "msgBad"}}}) {
    SCOPED_TRACE(c.points);
    LogCapture log;
    RewardPickup* p = MakePickup(false, c.points);
    SceneObject* obj = p->sceneObject();
    p->OnContactEnter(Hit(block));
    EXPECT_FALSE(p->crown->isShown());
    EXPECT_FALSE(p->plus->isShown());
    EXPECT_EQ(MessageSprites(), c.first);
    EXPECT_EQ(log.Count("playing sound: plus"), 1);
    EXPECT_EQ(Effects(), 1);
    // The two short runs bracket the wait: after 0.1 s the object must still live to finish its
    // work, and by 0.2 s the second message must be there.
    Run(0.1f);
    EXPECT_FALSE(obj->destroyPending());  // invisible, waiting for the second message
    Run(0.1f);
    EXPECT_EQ(MessageSprites(), c.both);
    // Long enough for both messages to expire, so the next case starts with an empty anchor.
    Run(2.2f);
    // Every case uses the same place, so an effect left behind would make the next count 2.
    // Destroying only marks the objects; the frame after the loop removes them.
    for (auto& o : engine.scene().objects())
      if (o->name == "Effect") SceneObject::Destroy(o.get());
    engine.Frame(kDt);
  }
}

TEST_F(Pickups, CrownShowsOneMessageAndIsGoneInTheSameFrame) {
  LogCapture log;
  RewardPickup* p = MakePickup(true, 300, 1);
  // A Ref turns false once its object is gone, so it can still be tested after the frame, where a
  // raw pointer would dangle.
  Ref<SceneObject> obj = p->sceneObject();
  p->OnContactEnter(Hit(block));
  EXPECT_TRUE(obj->destroyPending());
  EXPECT_EQ(MessageSprites(), std::vector<std::string>{"msgCrown"});
  EXPECT_EQ(log.Count("playing sound: crown"), 1);
  engine.Frame(kDt);
  EXPECT_FALSE(obj);
}

TEST_F(Pickups, TwoContactsCollectOnceAndOtherLayersOnlyLog) {
  RewardPickup* p = MakePickup(false, 250);
  SceneObject* wall = SceneObject::Create("Wall");
  wall->layer = 5;
  {
    // The block ends this capture before the next one starts, keeping the wall's log lines out of
    // the later counts.
    LogCapture log;
    p->OnContactEnter(Hit(wall));
    EXPECT_TRUE(log.Contains("5Wall"));
    EXPECT_FALSE(p->pickupStarted);
    EXPECT_TRUE(p->plus->isShown());
  }
  LogCapture log;
  // Same name and layer as the first block, so only the pickup's own state can stop a second
  // collection.
  SceneObject* secondPart = SceneObject::Create("MainObject");
  secondPart->layer = 11;
  p->OnContactEnter(Hit(block));
  p->OnContactEnter(Hit(secondPart));
  EXPECT_TRUE(log.Contains("11MainObject"));  // the second contact is only logged
  EXPECT_EQ(log.Count("playing sound: plus"), 1);
  EXPECT_EQ(Effects(), 1);
  // Past the delay of the second message: collecting twice would leave four messages instead of
  // two.
  Run(0.3f);
  EXPECT_EQ(MessageSprites().size(), 2u);
}

// Both images are set to white with the pickup's opacity as alpha, so a tint given from outside
// lasts only until the next frame.
TEST_F(Pickups, OpacityIsRewrittenEveryFrame) {
  RewardPickup* p = MakePickup(false, 100);
  p->opacity = 0.5f;
  p->crownImg->color = Color::red();
  engine.Frame(kDt);
  EXPECT_EQ(p->crownImg->color, Color(1, 1, 1, 0.5f));
  EXPECT_EQ(p->plusImg->color, Color(1, 1, 1, 0.5f));
  p->plusImg->color = Color::blue();
  engine.Frame(kDt);
  EXPECT_EQ(p->plusImg->color, Color(1, 1, 1, 0.5f));
}

// Uses a bare engine without the interface. The test framework makes a new fixture for each test,
// so engine time starts afresh; echo is global and is switched back on afterwards.
class Timed : public testing::Test {
 protected:
  void SetUp() override { Log::SetEcho(false); }
  void TearDown() override { Log::SetEcho(true); }
  Engine engine;
};

// Hiding the object does not cancel a running wait, and showing it again starts another beside it,
// so the earliest one decides.
TEST_F(Timed, DisableMeTimedHidesAfterItsTimeFromTheFirstEnabling) {
  SceneObject* o = SceneObject::Create("notice");
  o->SetShown(false);
  o->AddBehaviour<DisableMeTimed>()->time = 1.0f;
  engine.Frame(0.25f);
  o->SetShown(true);  // wait 1: due at 1.25
  engine.Frame(0.25f);
  o->SetShown(false);
  o->SetShown(true);  // wait 2: due at 1.5
  // These two frames bring the time to 1.0, short of both waits. Steps of 0.25 add up exactly in
  // floating point, so the due times are hit without rounding.
  engine.RunFrames(2, 0.25f);
  EXPECT_TRUE(o->isShown());
  engine.Frame(0.25f);  // t = 1.25: the first wait ends
  EXPECT_FALSE(o->isShown());
}

// The copy gets its time after it is made but before its first frame, which is early enough for
// the wait to use 0.5 instead of the default 2.
TEST_F(Timed, DestroyMeTimedUsesTheTimeSetBeforeItsStart) {
  SceneObject* tmpl = engine.templates().Create("msg");
  tmpl->AddBehaviour<DestroyMeTimed>();
  SceneObject* copy = SceneObject::CopyTemplate(tmpl);
  copy->GetBehaviour<DestroyMeTimed>()->time = 0.5f;
  Ref<SceneObject> ref = copy;
  engine.RunFrames(5, 0.1f);
  EXPECT_TRUE(ref);
  // Seven frames make 0.7 s: past the 0.5 set on the copy, but far short of the default.
  engine.RunFrames(2, 0.1f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(DestroyMeTimed{}.time, 2.0f);
}

TEST_F(Timed, LateDestroyKeepsItsColoursFadesFallsAndGoesOnceTimeExceedsItsDuration) {
  const Color orange = Color::FromBytes(255, 180, 60);
  auto shared = std::make_shared<Material>();
  shared->setColor(orange);
  SceneObject* o = SceneObject::Create("piece");
  auto* r = o->AddBehaviour<MeshDrawer>();
  // Both drawers get the same material, so a fade written into it directly would also change the
  // block it came from.
  r->setMaterial(shared);
  // A part riding inside the piece (the cut face) fades with it.
  SceneObject* face = SceneObject::Create("face", o->transform());
  auto* fr = face->AddBehaviour<MeshDrawer>();
  fr->setMaterial(shared);
  auto* late = o->AddBehaviour<LateDestroy>();
  late->velocity = {2, -1, 3};
  Ref<SceneObject> ref = o;
  engine.RunFrames(2, 0.125f);  // a quarter of the way
  EXPECT_EQ(r->sharedMaterial->shader, "Dissolve");
  // The amount falls from 1 to 0 over half a second: at t = 0.25 it is 1 - 0.25 / 0.5 = 0.5, and
  // the alpha below matches it.
  EXPECT_NEAR(r->sharedMaterial->GetFloat("_Amount"), 0.5f, 1e-5f);
  EXPECT_NEAR(fr->sharedMaterial->GetFloat("_Amount"), 0.5f, 1e-5f);
  const Color c = r->sharedMaterial->color();
  EXPECT_NEAR(c.r, orange.r, 1e-6f) << "the piece keeps the block's colour, never red";
  EXPECT_NEAR(c.g, orange.g, 1e-6f);
  EXPECT_NEAR(c.a, 0.5f, 1e-5f) << "and fades";
  EXPECT_EQ(shared->shader, "Lit") << "the block's own material is left alone";
  EXPECT_EQ(shared->color(), orange);
  // The test adds no body itself; LateDestroy has to supply it.
  auto* body = o->GetBehaviour<Rigidbody>();
  ASSERT_NE(body, nullptr);
  EXPECT_GT(body->velocity.x, 1.9f) << "pushed the way it was sent";
  EXPECT_GT(body->velocity.z, 2.9f);
  engine.RunFrames(2, 0.125f);  // t = 0.5 exactly: not yet
  ASSERT_TRUE(ref);
  // Four steps of 0.125 sum to exactly 0.5, so this equality holds and shows that reaching the
  // duration is not enough to destroy the piece.
  EXPECT_EQ(late->t, 0.5f);
  EXPECT_NEAR(r->sharedMaterial->GetFloat("_Amount"), 0.0f, 1e-6f);
  engine.Frame(0.125f);
  EXPECT_FALSE(ref);
}

TEST_F(Timed, FloatSineAnimBobsOneUnitAboutItsStart) {
  // The offset is drawn at random, so a fixed seed keeps the run repeatable.
  Random::InitState(3);
  SceneObject* o = SceneObject::Create("bob");
  o->transform()->setPosition({1, 2, 3});
  auto* anim = o->AddBehaviour<floatSineAnim>();
  engine.Frame(0.1f);
  EXPECT_EQ(anim->startPos, Vector3(1, 2, 3));
  EXPECT_GE(anim->offset, 0);
  EXPECT_LE(anim->offset, 1000);
  // Both start outside the range 1 to 3, on the wrong side, so the first sample replaces them.
  float lo = 10, hi = -10;
  // 700 frames of 0.01 s make 7 s, more than one full sine period of about 6.28 s, so both
  // extremes are passed whatever the offset. This needs the real-time clock to advance with the
  // engine's frames.
  for (int i = 0; i < 700; ++i) {
    engine.Frame(0.01f);
    Vector3 p = o->transform()->position();
    EXPECT_EQ(p.x, 1);
    EXPECT_EQ(p.z, 3);
    EXPECT_NEAR(p.y, 2 + std::sin(Time::realtimeSinceStartup() + anim->offset), 1e-4f);
    lo = std::min(lo, p.y);
    hi = std::max(hi, p.y);
  }
  EXPECT_NEAR(lo, 1, 1e-3f);
  EXPECT_NEAR(hi, 3, 1e-3f);
}

TEST_F(Timed, DebugBehavioursLogTheirObjectsTurningOnAndOff) {
  LogCapture log;
  SceneObject* parent = SceneObject::Create("row");
  SceneObject::Create("first", parent->transform());
  SceneObject* o = SceneObject::Create("watched", parent->transform());
  // Hidden while print is set, so the first turning on is already logged.
  o->SetShown(false);
  o->AddBehaviour<DebugTheyTurnedMe>()->print = true;
  // Leaves print at its default, so hiding it must add no line; the count of 2 below depends on
  // that.
  SceneObject* quiet = SceneObject::Create("quiet");
  quiet->AddBehaviour<DebugTheyTurnedMe>();
  SceneObject* imageObj = SceneObject::Create("picture", o->transform());
  imageObj->AddBehaviour<ImageWithDebug>();
  o->SetShown(true);
  o->SetShown(false);
  quiet->SetShown(false);
  EXPECT_TRUE(log.Contains("i was turned ON watched"));
  EXPECT_TRUE(log.Contains("i was turned OFF watched"));
  EXPECT_EQ(log.Count("i was turned"), 2);
  EXPECT_TRUE(log.Contains("Enabled 1"));  // "watched" is its parent's second child
  EXPECT_TRUE(log.Contains("Disabled 1"));

  SceneObject* w = SceneObject::Create("watcher");
  w->SetShown(false);
  auto* watch = w->AddBehaviour<DebugLogObjectEnable>();
  // The watched object was hidden above, so the status taken on enabling is false.
  watch->c = quiet->GetBehaviour<DebugTheyTurnedMe>();
  w->SetShown(true);
  EXPECT_FALSE(watch->statusOld);
}

// Borrows the pickup fixture for its camera; the options object itself is a plain local that is
// never attached to the scene.
TEST_F(Pickups, DebugOptionsToggleFogBuildingsAndTheFarPlane) {
  DebugOptions options;
  options.optionsPanel = SceneObject::Create("options");
  options.buildingsParent = SceneObject::Create("buildings");
  RenderSettings::fog = true;
  options.ToggleOptionsPanel();
  EXPECT_FALSE(options.optionsPanel->isShown());
  options.ToggleOptionsPanel();
  EXPECT_TRUE(options.optionsPanel->isShown());
  options.ToggleFog();
  EXPECT_FALSE(RenderSettings::fog);
  options.ToggleBuildings();
  EXPECT_FALSE(options.buildingsParent->isShown());
  options.ToggleDistances();
  EXPECT_EQ(camera->farClipPlane, 150);
  options.ToggleDistances();
  EXPECT_EQ(camera->farClipPlane, 1000);
  options.ToggleFog();
  options.ToggleBuildings();
  EXPECT_TRUE(RenderSettings::fog);
  EXPECT_TRUE(options.buildingsParent->isShown());
  // Fog is static, so leaving it on would leak into later tests.
  RenderSettings::fog = false;
}

TEST(WireframeCamera, SwitchesWireframeOnlyAroundItsCamera) {
  Example e;
  RenderSettings::wireframe = false;
  e.OnBeforeDraw();
  EXPECT_TRUE(RenderSettings::wireframe);
  e.OnAfterDraw();
  EXPECT_FALSE(RenderSettings::wireframe);
}

}  // namespace
}  // namespace cmtest

namespace cmtest {
namespace {

// Line topology takes indices in pairs: 0-1 runs along x, 2-3 along y, and 4-5 joins (0, 2) to (2,
// 2). Shared corners are stored twice, which gives each segment end its own colour.
TEST(LineMeshTest, BuildsThreeColouredSegments) {
  Engine engine;
  SceneObject* o = SceneObject::Create("lines");
  auto* filter = o->AddBehaviour<MeshHolder>();
  o->AddBehaviour<TestLineMesh>();
  engine.Frame(0.02f);
  ASSERT_TRUE(filter->commonMesh);
  const Mesh& m = *filter->commonMesh;
  EXPECT_EQ(m.name, "My lines++");
  EXPECT_EQ(m.topology, MeshTopology::Lines);
  EXPECT_EQ(m.vertices, (std::vector<Vector3>{{0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0, 2, 0}, {0, 2, 0}, {2, 2, 0}}));
  EXPECT_EQ(m.triangles, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  // Stops the test here if the count is wrong, since the next lines index into the colours.
  ASSERT_EQ(m.colors.size(), 6u);
  EXPECT_EQ(m.colors[2], Color(1, 1, 1, 0));
  EXPECT_EQ(m.colors[5], Color::yellow());
  EXPECT_EQ(m.bounds.min(), Vector3(0, 0, 0));
  EXPECT_EQ(m.bounds.max(), Vector3(2, 2, 0));
}

}  // namespace
}  // namespace cmtest
