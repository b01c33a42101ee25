// The swipe and the cut it dispatches, on a headless engine with Bullet ray casts: a perspective
// main camera 5 units in front of a layer-9 swipe surface through the block's centre, an
// orthographic interface camera, a sliceable block, the swipe line and the dispatcher. Pointer
// input goes through Input's queue exactly as the window or the autopilot sends it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/ColliderDetector.h"
#include "game/GameController.h"
#include "game/MainObjectAnchor.h"
#include "motion/MainObjMovement.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/MeshCollider.h"
#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
#include "platform/Rigidbody.h"
#include "platform/Screen.h"
#include "platform/Storage.h"
#include "platform/bullet/BulletPhysics.h"
#include "slicing/MeshSerializer.h"
#include "slicing/VolumeCalculation.h"
#include "swipe/MouseSlice.h"
#include "swipe/ScreenLineRenderer.h"
#include "ui/LateDestroy.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"

using namespace cm;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A convex solid from its face polygons. Every face has its own vertices (flat normal, texture
// coordinates round the unit square) and is wound so that cross(B - A, C - A) points outward.
std::shared_ptr<Mesh> ConvexSolid(const std::vector<std::vector<Vector3>>& faces) {
  Vector3 centre;
  int count = 0;
  for (const auto& f : faces)
    for (Vector3 p : f) {
      centre += p;
      ++count;
    }
  centre /= static_cast<float>(count);
  auto mesh = std::make_shared<Mesh>();
  const Vector2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (std::vector<Vector3> f : faces) {
    Vector3 fc;
    for (Vector3 p : f) fc += p;
    fc /= static_cast<float>(f.size());
    Vector3 n = Vector3::Cross(f[1] - f[0], f[2] - f[0]);
    if (Vector3::Dot(n, fc - centre) < 0) {
      std::reverse(f.begin(), f.end());
      n = -n;
    }
    const int base = mesh->vertexCount();
    for (size_t i = 0; i < f.size(); ++i) {
      mesh->vertices.push_back(f[i]);
      mesh->normals.push_back(n.normalized());
      mesh->uv.push_back(square[i % 4]);
    }
    for (int i = 1; i + 1 < static_cast<int>(f.size()); ++i) {
      mesh->triangles.push_back(base);
      mesh->triangles.push_back(base + i);
      mesh->triangles.push_back(base + i + 1);
    }
  }
  mesh->RecalculateBounds();
  return mesh;
}

std::shared_ptr<Mesh> Box(Vector3 c, Vector3 size) {
  const Vector3 h = size * 0.5f;
  auto P = [&](float x, float y, float z) { return c + Vector3(x * h.x, y * h.y, z * h.z); };
  return ConvexSolid({{P(-1, -1, -1), P(1, -1, -1), P(1, 1, -1), P(-1, 1, -1)},
                      {P(-1, -1, 1), P(1, -1, 1), P(1, 1, 1), P(-1, 1, 1)},
                      {P(-1, -1, -1), P(-1, 1, -1), P(-1, 1, 1), P(-1, -1, 1)},
                      {P(1, -1, -1), P(1, 1, -1), P(1, 1, 1), P(1, -1, 1)},
                      {P(-1, -1, -1), P(1, -1, -1), P(1, -1, 1), P(-1, -1, 1)},
                      {P(-1, 1, -1), P(1, 1, -1), P(1, 1, 1), P(-1, 1, 1)}});
}

std::shared_ptr<Mesh> UnitCube() { return Box({0, 0, 0}, {1, 1, 1}); }

// Two unit cubes in one mesh, centred at x = -1 and x = +1: a plane between them has vertices on
// both sides and no triangle across it, which the cutter refuses with an error.
std::shared_ptr<Mesh> TwoCubes() {
  auto a = Box({-1, 0, 0}, {1, 1, 1});
  auto b = Box({1, 0, 0}, {1, 1, 1});
  const int offset = a->vertexCount();
  a->vertices.insert(a->vertices.end(), b->vertices.begin(), b->vertices.end());
  a->normals.insert(a->normals.end(), b->normals.begin(), b->normals.end());
  a->uv.insert(a->uv.end(), b->uv.begin(), b->uv.end());
  for (int i : b->triangles) a->triangles.push_back(i + offset);
  a->RecalculateBounds();
  return a;
}

// A long wedge along z: cross-section the thin triangle (-1, -0.2), (-1, 0.2), (1, 0), depth 5.
// Cut across x near -0.34, the pointed part has the larger surface (long slanted sides) but the
// smaller volume.
std::shared_ptr<Mesh> Wedge() {
  const Vector3 a(-1, -0.2f, 0), b(-1, 0.2f, 0), c(1, 0, 0), z(0, 0, 2.5f);
  return ConvexSolid({{a - z, b - z, c - z},
                      {a + z, b + z, c + z},
                      {a - z, b - z, b + z, a + z},
                      {b - z, c - z, c + z, b + z},
                      {c - z, a - z, a + z, c + z}});
}

float Volume(SceneObject* o) { return VolumeCalculation::Calc(*o->GetBehaviour<MeshFilter>()->sharedMesh); }

class SwipeTest : public testing::Test {
 protected:
  void SetUp() override {
    Input::Reset();
    Screen::SetSize(1080, 1920);
    GameController::mainObjMass = 0.3f;

    // The singletons the swipe reads: only their fields are used, so they stay off the scene.
    UIController::uic = &ui;
    MainObjMovement::mom = &mover;
    GameController::gc = &game;
    SoundController::sc = &sound;
    mover.setStartmove(true);
    SoundController::MyAudioClip cut;
    cut.name = SoundController::sCut;
    cut.clip = AudioClip::Create("cut", 1, 8000, std::vector<float>(80, 0.0f));
    sound.clips.push_back(cut);
    sound.audio = &source;

    SceneObject* camObj = SceneObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform()->setPosition({0, 0, -5});
    cam = camObj->AddBehaviour<Camera>();
    ui.mainCamera = cam;

    SceneObject* uiObj = SceneObject::Create("UICamera");
    uiObj->transform()->setPosition({50, 0, -10});
    uicam = uiObj->AddBehaviour<Camera>();
    uicam->orthographic = true;
    uicam->orthographicSize = 5;

    // The swipe surface covers the view except a strip at the left and right edges.
    SceneObject* surface = SceneObject::Create("SwipeSurface");
    surface->layer = 9;
    surface->transform()->setPosition({0, 0, 0.005f});  // front face at z = 0, the block's centre
    BoxCollider* box = surface->AddBehaviour<BoxCollider>();
    box->size = {3, 20, 0.01f};
    box->isTrigger = true;

    block = MakeSliceable("Block", UnitCube(), {0, 0, 0});
    container = SceneObject::Create("Sliced")->transform();
    planeRef = SceneObject::Create("Plane");
    planeRef->SetActive(false);

    // Scene values go in before the behaviours are enabled, as the scene builder does.
    SceneObject* lineObj = SceneObject::Create("SwipeLine");
    lineObj->SetActive(false);
    line = lineObj->AddBehaviour<ScreenLineRenderer>();
    line->lr = lineObj->AddBehaviour<LineRenderer>();
    line->uicam = uicam;
    effect = SceneObject::Create("SliceEffect");
    effect->SetActive(false);
    line->sliceEffecrt = effect;
    slice = lineObj->AddBehaviour<MouseSlice>();
    slice->plane = planeRef;
    slice->ObjectContainer = container;
    slice->lineRenderer = line;
    lineObj->SetActive(true);

    engine.Frame(kDt);  // starts, and the colliders join the world
  }

  void TearDown() override {
    UIController::uic = nullptr;
    MainObjMovement::mom = nullptr;
    GameController::gc = nullptr;
    SoundController::sc = nullptr;
    Input::Reset();
  }

  SceneObject* MakeSliceable(const std::string& name, std::shared_ptr<Mesh> mesh, Vector3 at) {
    SceneObject* o = SceneObject::Create(name);
    o->tag = "Sliceable";
    o->layer = 11;
    o->transform()->setPosition(at);
    o->AddBehaviour<MeshFilter>()->setMesh(mesh);
    o->AddBehaviour<MeshRenderer>();
    MeshCollider* c = o->AddBehaviour<MeshCollider>();
    c->sharedMesh = mesh;
    c->convex = true;
    c->isTrigger = true;
    o->AddBehaviour<ColliderDetector>();
    return o;
  }

  Vector2 ToScreen(Vector3 world) const {
    Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
  }

  // Press at `from`, drag in `steps` frames, release at `to` (screen pixels).
  void SwipePixels(Vector2 from, Vector2 to, int steps = 3) {
    Input::QueuePointerDown(from);
    engine.Frame(kDt);
    for (int i = 1; i < steps; ++i) {
      Input::QueuePointerMove(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
      engine.Frame(kDt);
    }
    Input::QueuePointerUp(to);
    engine.Frame(kDt);
  }
  void Swipe(Vector3 from, Vector3 to) { SwipePixels(ToScreen(from), ToScreen(to)); }

  // Markers at S and E, as earlier swipes leave them.
  void PlaceMarkers(Vector3 s, Vector3 e) {
    SceneObject* a = SceneObject::Create("startT", cam->transform());
    SceneObject* b = SceneObject::Create("endT", cam->transform());
    a->transform()->setPosition(s);
    b->transform()->setPosition(e);
    ScreenLineRenderer::startT = a->transform();
    ScreenLineRenderer::endT = b->transform();
  }

  // Raises the line-drawn event with the markers at S and E, as a counted release does.
  void Dispatch(Vector3 s, Vector3 e) {
    PlaceMarkers(s, e);
    line->OnLineDrawn(Vector3(), Vector3(), Vector3());
  }

  std::vector<SceneObject*> Tagged(const std::string& tag) const { return SceneObject::FindAllWithTag(tag); }

  Engine engine;
  BulletPhysics physics{engine};
  UIController ui;
  MainObjMovement mover;
  GameController game;
  SoundController sound;
  AudioSource source;
  Camera* cam = nullptr;
  Camera* uicam = nullptr;
  SceneObject* block = nullptr;
  Transform* container = nullptr;
  SceneObject* planeRef = nullptr;
  SceneObject* effect = nullptr;
  ScreenLineRenderer* line = nullptr;
  MouseSlice* slice = nullptr;
};

// The whole road: pointer swipe, markers, plane, cut, kept piece, dropped piece, mass, lane.
TEST_F(SwipeTest, SwipeAcrossTheBlockCutsItAndKeepsTheLargerPiece) {
  LogCapture log;
  // Through (-1, 0.2) and (1, 0.1) in the block's depth plane: the cut is y = 0.15 - 0.05 x,
  // leaving 0.65 of the unit cube below and 0.35 above.
  Swipe({-1, 0.2f, 0}, {1, 0.1f, 0});

  ASSERT_TRUE(ScreenLineRenderer::startT && ScreenLineRenderer::endT);
  EXPECT_NEAR(Vector3::Distance(ScreenLineRenderer::startT->position(), {-1, 0.2f, 0}), 0, 1e-3);
  EXPECT_NEAR(Vector3::Distance(ScreenLineRenderer::endT->position(), {1, 0.1f, 0}), 0, 1e-3);
  EXPECT_EQ(ScreenLineRenderer::startT->parent(), cam->transform());
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_NEAR(Vector3::Distance(effect->transform()->position(), {0, 0.15f, 0}), 0, 1e-3);
  EXPECT_NEAR(Vector3::Angle(effect->transform()->right(), Vector3(-2, 0.1f, 0)), 0, 0.1);

  std::vector<SceneObject*> kept = Tagged("Sliceable");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(kept[0], block);
  EXPECT_EQ(block->name, "MainObject");
  EXPECT_NEAR(Volume(block), 0.65f, 1e-4);
  EXPECT_FLOAT_EQ(GameController::mainObjMass, Volume(block));
  const Bounds kb = block->GetBehaviour<MeshFilter>()->sharedMesh->bounds;
  EXPECT_NEAR(kb.max().y, 0.175f, 1e-4);
  EXPECT_NEAR(kb.min().y, -0.5f, 1e-6);

  std::vector<SceneObject*> dropped = Tagged("Player");
  ASSERT_EQ(dropped.size(), 1u);
  SceneObject* piece = dropped[0];
  EXPECT_EQ(piece->transform()->parent(), container);
  EXPECT_EQ(piece->layer, 0);
  EXPECT_NEAR(Volume(piece), 0.35f, 1e-4);
  EXPECT_NE(piece->GetBehaviour<LateDestroy>(), nullptr);
  EXPECT_EQ(piece->GetBehaviour<ColliderDetector>(), nullptr);
  EXPECT_EQ(block->GetBehaviour<LateDestroy>(), nullptr);
  EXPECT_NE(block->GetBehaviour<ColliderDetector>(), nullptr);

  EXPECT_EQ(source.playCount(), 1);
  EXPECT_EQ(log.Count("CreateLaneParent"), 1);
  EXPECT_FALSE(log.Contains("1b")) << "only a dropped cut object logs it";

  Ref<SceneObject> pieceRef = piece;
  const float pieceY = piece->transform()->position().y;
  engine.Frame(kDt);  // the old colliders go, the dropped piece starts
  for (SceneObject* o : {block, piece}) {
    std::vector<MeshCollider*> cs = o->GetBehaviours<MeshCollider>();
    ASSERT_EQ(cs.size(), 1u) << o->name;
    EXPECT_TRUE(cs[0]->convex && cs[0]->isTrigger);
    EXPECT_EQ(cs[0]->sharedMesh, o->GetBehaviour<MeshFilter>()->sharedMesh) << "the collider has the new shape";
  }
  EXPECT_NE(piece->GetBehaviour<Rigidbody>(), nullptr);
  engine.RunFrames(15, kDt);
  ASSERT_TRUE(pieceRef);
  EXPECT_LT(piece->transform()->position().y, pieceY - 0.1f) << "the dropped piece falls";
  EXPECT_EQ(block->transform()->position(), Vector3(0, 0, 0));
  engine.RunFrames(30, kDt);
  EXPECT_FALSE(pieceRef) << "and is gone after its half second";

  // The next swipe cuts only the kept piece: y = -0.2 leaves 0.3 below of the 0.65.
  Swipe({-1, -0.2f, 0}, {1, -0.2f, 0});
  kept = Tagged("Sliceable");
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_NEAR(GameController::mainObjMass, 0.35f, 1e-4);
  EXPECT_NEAR(Volume(kept[0]), 0.35f, 1e-4);
  EXPECT_EQ(Tagged("Player").size(), 1u);
  EXPECT_EQ(source.playCount(), 2);
  EXPECT_EQ(log.Count("CreateLaneParent"), 2);
}

// Too-short swipes are dropped and their markers destroyed; longer ones count.
TEST_F(SwipeTest, SwipesWithinTheSensitivityAreDropped) {
  struct Case {
    float length;  // world distance between the markers, in the surface plane above the block
    bool counts;
  };
  for (Case c : {Case{0.0f, false}, Case{0.09f, false}, Case{0.11f, true}, Case{1.0f, true}}) {
    SCOPED_TRACE(c.length);
    int events = 0;
    const int id = line->OnLineDrawn.Subscribe([&](Vector3, Vector3, Vector3) { ++events; });
    const int plays = source.playCount();
    Swipe({0, 2, 0}, {c.length, 2, 0});
    EXPECT_EQ(events, c.counts ? 1 : 0);
    EXPECT_EQ(source.playCount() - plays, c.counts ? 1 : 0) << "the dispatcher plays the cut sound";
    EXPECT_EQ(static_cast<bool>(ScreenLineRenderer::startT), c.counts);
    EXPECT_EQ(static_cast<bool>(ScreenLineRenderer::endT), c.counts);
    EXPECT_NEAR(Volume(block), 1.0f, 1e-6) << "a swipe above the block cuts nothing";
    line->OnLineDrawn.Unsubscribe(id);
    engine.Frame(kDt);
    EXPECT_EQ(SceneObject::Find("startT") != nullptr, c.counts);
  }
}

// The threshold is exclusive. Markers left by earlier swipes are compared as they are when
// neither ray of a swipe hits the surface (its press and drag run along the left edge strip).
TEST_F(SwipeTest, MarkersExactlyTheSensitivityApartAreDropped) {
  struct Case {
    float length;
    bool counts;
  };
  for (Case c : {Case{0.1f, false}, Case{0.11f, true}}) {
    SCOPED_TRACE(c.length);
    int events = 0;
    const int id = line->OnLineDrawn.Subscribe([&](Vector3, Vector3, Vector3) { ++events; });
    PlaceMarkers({0, 2, 0}, {c.length, 2, 0});
    ASSERT_EQ(Vector3::Distance(ScreenLineRenderer::startT->position(), ScreenLineRenderer::endT->position()),
              c.length);
    SwipePixels({5, 900}, {5, 1000});
    EXPECT_EQ(events, c.counts ? 1 : 0);
    EXPECT_EQ(static_cast<bool>(ScreenLineRenderer::startT), c.counts);
    EXPECT_EQ(effect->activeSelf(), c.counts);
    line->OnLineDrawn.Unsubscribe(id);
    engine.Frame(kDt);
  }
}

// The rays see only layer 9 (the block in front of the surface is on layer 11) and reach 10
// units from the camera's near plane.
TEST_F(SwipeTest, RaysHitOnlyLayerNineWithinTenUnits) {
  const Vector2 centre(540, 960);
  Input::QueuePointerDown(centre);
  engine.Frame(kDt);
  ASSERT_TRUE(ScreenLineRenderer::startT);
  EXPECT_NEAR(ScreenLineRenderer::startT->position().z, 0, 1e-3) << "on the surface, not the block's face at -0.5";
  Input::QueuePointerUp(centre);
  engine.Frame(kDt);  // dropped: no markers left
  ASSERT_FALSE(ScreenLineRenderer::startT);

  SceneObject* surface = SceneObject::Find("SwipeSurface");
  struct Case {
    float faceZ;  // the near plane is at z = -4.7
    bool hit;
  };
  for (Case c : {Case{5.2f, true}, Case{5.4f, false}}) {
    SCOPED_TRACE(c.faceZ);
    surface->transform()->setPosition({0, 0, c.faceZ + 0.005f});
    engine.Frame(kDt);
    Input::QueuePointerDown(centre);
    engine.Frame(kDt);
    EXPECT_EQ(static_cast<bool>(ScreenLineRenderer::startT), c.hit);
    Input::QueuePointerUp(centre);
    engine.Frame(kDt);
  }
}

TEST_F(SwipeTest, PressAndReleaseInOneFrameIsDropped) {
  const Vector2 p = ToScreen({0, 0, 0});
  Input::QueuePointerDown(p);
  Input::QueuePointerUp(p);
  engine.Frame(kDt);
  EXPECT_FALSE(line->dragging);
  EXPECT_FALSE(ScreenLineRenderer::startT);
  EXPECT_EQ(source.playCount(), 0);
}

// After a dropped swipe no marker is left, so a swipe whose press misses the surface cannot
// borrow an old start marker.
TEST_F(SwipeTest, PressThatMissesTheSurfaceWithNoOldMarkerDoesNothing) {
  Swipe({0, 2, 0}, {0.05f, 2, 0});  // dropped
  ASSERT_FALSE(ScreenLineRenderer::startT);
  const Vector2 edge(5, 960);  // left of the surface
  SwipePixels(edge, ToScreen({1, 0, 0}));
  EXPECT_FALSE(ScreenLineRenderer::startT);
  EXPECT_TRUE(ScreenLineRenderer::endT) << "the drag hit the surface";
  EXPECT_EQ(source.playCount(), 0);
  EXPECT_NEAR(Volume(block), 1.0f, 1e-6);
  EXPECT_FALSE(line->dragging);
}

// A press that misses reuses the start marker of the last counted swipe.
TEST_F(SwipeTest, PressThatMissesReusesTheLastStartMarker) {
  Swipe({-1, 2, 0}, {1, 2, 0});  // counted, cuts nothing
  ASSERT_TRUE(ScreenLineRenderer::startT);
  // Move the kept start marker below the block, then swipe from the edge to above it.
  ScreenLineRenderer::startT->setPosition({0, -2, 0});
  SwipePixels({5, 960}, ToScreen({0, 2, 0}));
  EXPECT_EQ(source.playCount(), 2);
  EXPECT_EQ(Tagged("Sliceable").size(), 1u);
  EXPECT_NEAR(Volume(Tagged("Sliceable")[0]), 0.5f, 1e-4) << "the vertical cut x = 0 halves the block";
}

TEST_F(SwipeTest, PressesCountOnlyWhileTheMoverTravelsOrTheTutorialIsOn) {
  struct Case {
    bool moving, tutorial, taken;
  };
  for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
    SCOPED_TRACE(testing::Message() << "moving " << c.moving << " tutorial " << c.tutorial);
    mover.setStartmove(c.moving);
    game.tutorialActive = c.tutorial;
    Input::QueuePointerDown(ToScreen({0, 2, 0}));
    engine.Frame(kDt);
    Input::QueuePointerMove(ToScreen({0.5f, 2, 0}));
    engine.Frame(kDt);
    EXPECT_EQ(line->dragging, c.taken);
    EXPECT_EQ(line->lr->positionCount(), c.taken ? 2 : 0);
    Input::QueuePointerUp(ToScreen({0.5f, 2, 0}));
    engine.Frame(kDt);
    EXPECT_FALSE(line->dragging);
    EXPECT_EQ(line->lr->positionCount(), 0);
  }
}

// If the mover stops mid-drag, the line hides but the release still counts.
TEST_F(SwipeTest, MoverStoppingDuringADragHidesTheLineButKeepsTheSwipe) {
  Input::QueuePointerDown(ToScreen({-1, 0, 0}));
  engine.Frame(kDt);
  mover.setStartmove(false);
  Input::QueuePointerMove(ToScreen({0, 0, 0}));
  engine.Frame(kDt);
  EXPECT_TRUE(line->dragging);
  EXPECT_EQ(line->lr->positionCount(), 0);
  Input::QueuePointerUp(ToScreen({1, 0, 0}));
  engine.Frame(kDt);
  EXPECT_EQ(source.playCount(), 1);
  EXPECT_NEAR(GameController::mainObjMass, 0.5f, 1e-4);
}

TEST_F(SwipeTest, LineIsDrawnOneUnitInFrontOfTheInterfaceCamera) {
  // Press at the bottom-left pixel, drag to the top-right one: the line spans the orthographic
  // view rectangle, s = 5 high on each side and s * 1080 / 1920 wide, around the camera.
  const float s = 5, a = 1080.0f / 1920.0f;
  Input::QueuePointerDown({0, 0});
  engine.Frame(kDt);
  Input::QueuePointerMove({1080, 1920});
  engine.Frame(kDt);
  ASSERT_EQ(line->lr->positionCount(), 2);
  EXPECT_EQ(line->lr->GetPosition(0), Vector3(50 - s * a, -s, -9));
  EXPECT_EQ(line->lr->GetPosition(1), Vector3(50 + s * a, s, -9));
  Input::QueuePointerMove({540, 960});
  engine.Frame(kDt);
  EXPECT_EQ(line->lr->GetPosition(1), Vector3(50, 0, -9));
}

TEST_F(SwipeTest, MarkersRideWithTheCameraDuringTheDrag) {
  Input::QueuePointerDown(ToScreen({-1, 2, 0}));
  engine.Frame(kDt);
  const Vector3 s0 = ScreenLineRenderer::startT->position();
  const Vector3 m(0.3f, -0.2f, 0.1f);
  cam->transform()->Translate(m);
  EXPECT_EQ(ScreenLineRenderer::startT->position(), s0 + m);
}

// A press while a drag goes on (a second touch) does not restart the swipe.
TEST_F(SwipeTest, SecondPressDuringADragIsIgnored) {
  Input::QueuePointerDown(ToScreen({-1, 2, 0}));
  engine.Frame(kDt);
  const Vector3 s0 = ScreenLineRenderer::startT->position();
  Input::QueuePointerDown(ToScreen({1, 2, 0}));
  engine.Frame(kDt);
  EXPECT_EQ(ScreenLineRenderer::startT->position(), s0);
  EXPECT_TRUE(line->dragging);
}

// A press the interface took (a button) does not also start a swipe.
TEST_F(SwipeTest, PressTakenByTheInterfaceStartsNoSwipe) {
  struct Consumer : BehaviourT<Consumer> {
    void FrameTick() override {
      if (Input::GetMouseButtonDown(0)) Input::ConsumePrimary();
    }
  };
  SceneObject::Create("Button")->AddBehaviour<Consumer>();
  // A second swipe line made after the consumer ticks after it and sees the press taken; the
  // fixture's line ticks before it and takes the press.
  ScreenLineRenderer* late = SceneObject::Create("LateLine")->AddBehaviour<ScreenLineRenderer>();
  engine.Frame(kDt);
  Input::QueuePointerDown(ToScreen({0, 2, 0}));
  engine.Frame(kDt);
  EXPECT_TRUE(line->dragging);
  EXPECT_FALSE(late->dragging);
}

// Dispatch rules, driven through the line-drawn event with markers placed directly.
//
// When the larger-surface half holds the smaller volume, the cut object is dropped and the copy
// rides on; it takes the cut object's place (parent, layer, contact check, name, children, the
// game's reference), so the block keeps moving and can still pass gates or fail on walls.
TEST_F(SwipeTest, CutObjectIsDroppedWhenItsLargerSurfaceHoldsTheSmallerVolume) {
  LogCapture log;
  SceneObject::Destroy(block);
  engine.Frame(kDt);
  Transform* blockParent = SceneObject::Create("MainObjParent")->transform();
  SceneObject* wedge = MakeSliceable("Wedge", Wedge(), {0, 0, 0});
  wedge->transform()->SetParent(blockParent);
  SceneObject* anchor = SceneObject::Create("Anchor", wedge->transform());
  anchor->AddBehaviour<MainObjectAnchor>();
  game.mainObj = wedge;
  const float c = -0.342f;  // pointed part: section 0.4 * ((1 - c) / 2)^2, times depth 5
  const float pointed = 0.4f * ((1 - c) / 2) * ((1 - c) / 2) * 5, rest = 2.0f - pointed;
  Dispatch({c, 1, 0}, {c, -1, 0});

  EXPECT_TRUE(log.Contains("1b"));
  EXPECT_EQ(wedge->tag, "Player");
  EXPECT_NE(wedge->GetBehaviour<LateDestroy>(), nullptr);
  EXPECT_NEAR(Volume(wedge), pointed, 1e-3) << "the cut object holds the larger-surface half";
  std::vector<SceneObject*> kept = Tagged("Sliceable");
  ASSERT_EQ(kept.size(), 1u);
  SceneObject* rider = kept[0];
  EXPECT_NE(rider, wedge);
  EXPECT_NEAR(Volume(rider), rest, 1e-3);
  EXPECT_FLOAT_EQ(GameController::mainObjMass, Volume(rider));
  EXPECT_EQ(log.Count("CreateLaneParent"), 1);

  EXPECT_EQ(game.mainObj.get(), rider);
  EXPECT_EQ(rider->transform()->parent(), blockParent);
  EXPECT_EQ(rider->name, "MainObject");
  EXPECT_EQ(rider->layer, 11);
  EXPECT_NE(rider->GetBehaviour<ColliderDetector>(), nullptr);
  EXPECT_EQ(wedge->layer, 0);
  EXPECT_EQ(wedge->GetBehaviour<ColliderDetector>(), nullptr);
  engine.Frame(kDt);
  ASSERT_EQ(rider->transform()->childCount(), 1) << "the duplicated anchor is gone";
  EXPECT_EQ(rider->transform()->GetChild(0)->sceneObject(), anchor);
  EXPECT_EQ(wedge->transform()->childCount(), 0);
  EXPECT_EQ(rider->transform()->position(), Vector3(0, 0, 0));
}

// The halves share the cut object's mesh frame, so a riding copy must sit exactly where the cut
// object sat, scale included, even when ObjectContainer is scaled differently from its parent;
// it also takes the cut object's entry in the deletion list.
TEST_F(SwipeTest, RidingCopyTakesTheCutObjectsWholePlacement) {
  SceneObject::Destroy(block);
  engine.Frame(kDt);
  Transform* anchorParent = SceneObject::Create("ScaledAnchor")->transform();
  anchorParent->setLocalScale({2, 2, 2});
  SceneObject* wedge = MakeSliceable("Wedge", Wedge(), {0, 0, 0});
  wedge->transform()->SetParent(anchorParent, false);
  wedge->transform()->setLocalPosition({0.25f, 0, 0});
  SceneObject* child = SceneObject::Create("Child", wedge->transform());
  child->transform()->setLocalPosition({0, 1, 0});
  game.fordelete.push_back(wedge);
  const Vector3 scale = wedge->transform()->lossyScale();
  const float c = -0.342f;  // local x of the cut, as in the test above
  Dispatch({0.5f + 2 * c, 1, 0}, {0.5f + 2 * c, -1, 0});

  ASSERT_EQ(wedge->tag, "Player");
  ASSERT_EQ(Tagged("Sliceable").size(), 1u);
  Transform* rider = Tagged("Sliceable")[0]->transform();
  EXPECT_EQ(rider->parent(), anchorParent);
  EXPECT_EQ(rider->lossyScale(), scale);
  EXPECT_EQ(rider->localScale(), Vector3(1, 1, 1));
  EXPECT_EQ(rider->localPosition(), Vector3(0.25f, 0, 0));
  EXPECT_EQ(child->transform()->parent(), rider);
  EXPECT_EQ(child->transform()->localPosition(), Vector3(0, 1, 0));
  ASSERT_EQ(game.fordelete.size(), 1u);
  EXPECT_EQ(game.fordelete[0].get(), rider->sceneObject());
}

// A missing controller is reported, but the pieces are still sorted out: one rides on, one falls.
TEST_F(SwipeTest, MissingControllerStillLeavesOneSliceablePiece) {
  LogCapture log;
  SceneObject::Destroy(block);
  engine.Frame(kDt);
  SceneObject* wedge = MakeSliceable("Wedge", Wedge(), {0, 0, 0});
  GameController::gc = nullptr;
  Dispatch({-0.342f, 1, 0}, {-0.342f, -1, 0});
  EXPECT_TRUE(log.Contains("GameController", LogLevel::Error));
  EXPECT_EQ(wedge->tag, "Player");
  EXPECT_NE(wedge->GetBehaviour<LateDestroy>(), nullptr);
  ASSERT_EQ(Tagged("Sliceable").size(), 1u);
  EXPECT_FLOAT_EQ(GameController::mainObjMass, Volume(Tagged("Sliceable")[0]));
}

// Missing singletons raise a null reference that the engine logs; the swipe does nothing else.
TEST_F(SwipeTest, MissingSingletonsAreLoggedAndCutNothing) {
  struct Case {
    const char* name;
    bool mover;  // else the sound controller
  };
  for (Case c : {Case{"MainObjMovement", true}, Case{"SoundController", false}}) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    if (c.mover)
      MainObjMovement::mom = nullptr;
    else
      SoundController::sc = nullptr;
    Swipe({-1, 0.2f, 0}, {1, 0.1f, 0});
    EXPECT_TRUE(log.Contains(c.name, LogLevel::Error));
    EXPECT_NEAR(Volume(block), 1.0f, 1e-6);
    EXPECT_EQ(Tagged("Sliceable").size(), 1u);
    EXPECT_FALSE(line->dragging);
    MainObjMovement::mom = &mover;
    SoundController::sc = &sound;
  }
}

// A dropped piece is a copy with the block's children; a "Sliceable" child among them (the back
// object hangs under the block) must not be cut again while it falls.
TEST_F(SwipeTest, DroppedPiecesCarryNoSliceableChildren) {
  SceneObject* back = MakeSliceable("Back", UnitCube(), {0, 0, 1.2f});
  back->transform()->SetParent(block->transform());
  Dispatch({-1, 0.2f, 0}, {1, 0.1f, 0});  // both: 0.65 kept
  std::vector<SceneObject*> sliceable = Tagged("Sliceable");
  ASSERT_EQ(sliceable.size(), 2u);
  EXPECT_EQ(sliceable[0], block);
  EXPECT_EQ(sliceable[1], back);
  // Right away, before the dropped pieces are gone: an uncut duplicate of the back object would
  // keep 0.7 of the y = -0.2 cut and, cut last, leave that as the mass.
  Dispatch({-1, -0.2f, 0}, {1, -0.2f, 0});
  EXPECT_NEAR(GameController::mainObjMass, 0.35f, 1e-4);
  EXPECT_EQ(Tagged("Sliceable").size(), 2u);
}

// Halving the cube gives equal areas and volumes: the cut object takes the negative half and,
// on the volume tie, is the piece dropped.
TEST_F(SwipeTest, TiesGoToTheNegativeHalfAndDropTheCutObject) {
  LogCapture log;
  // Swipe down along x = 0: normal = cross(+z, +y) = (-1, 0, 0), so x > 0 is the negative side.
  Dispatch({0, 1, 0}, {0, -1, 0});
  const Bounds b = block->GetBehaviour<MeshFilter>()->sharedMesh->bounds;
  EXPECT_NEAR(b.min().x, 0, 1e-6);
  EXPECT_NEAR(b.max().x, 0.5f, 1e-6);
  EXPECT_EQ(block->tag, "Player");
  EXPECT_TRUE(log.Contains("1b"));
  ASSERT_EQ(Tagged("Sliceable").size(), 1u);
  const Bounds k = Tagged("Sliceable")[0]->GetBehaviour<MeshFilter>()->sharedMesh->bounds;
  EXPECT_NEAR(k.max().x, 0, 1e-6);
  EXPECT_NEAR(GameController::mainObjMass, 0.5f, 1e-6);
}

// The plane normal is cross(depth, swipe direction), not normalized: it scales the separation
// and, through the shared plane rule, shifts the plane when the swipe is not square to the depth.
struct DepthCase {
  float depthYaw;      // turn of the reference object about y, degrees
  float normalLength;  // |cross(F, dir)| for a swipe along -x
};
class SeparationTest : public SwipeTest, public testing::WithParamInterface<DepthCase> {};

TEST_P(SeparationTest, EachSideMovesAlongTheUnnormalizedNormal) {
  const DepthCase k = GetParam();
  slice->separation = 0.5f;
  planeRef->transform()->setRotation(Quaternion::Euler(0, k.depthYaw, 0));
  SceneObject* above = MakeSliceable("Above", UnitCube(), {0, 3, 0});  // wholly on the upper side
  // Swipe along -x at y = 0.1: the normal is (0, -|n|, 0), so the lower side is positive. The
  // plane n.p + d with d = -(m . p) lies at y = 0.1 |n|.
  Dispatch({1, 0.1f, 0}, {-1, 0.1f, 0});

  const float lower = 0.5f + 0.1f * k.normalLength;
  EXPECT_NEAR(Volume(block), lower, 1e-4);
  EXPECT_NEAR(GameController::mainObjMass, lower, 1e-4);
  const float push = 0.5f * k.normalLength;
  EXPECT_NEAR(Vector3::Distance(block->transform()->position(), {0, -push, 0}), 0, 1e-5);
  ASSERT_EQ(Tagged("Player").size(), 1u);
  SceneObject* upperPiece = Tagged("Player")[0];
  EXPECT_NEAR(Vector3::Distance(upperPiece->transform()->position(), {0, push, 0}), 0, 1e-5);
  EXPECT_NEAR(Vector3::Distance(above->transform()->position(), {0, 3 + push, 0}), 0, 1e-5);
  EXPECT_NEAR(Volume(above), 1.0f, 1e-6) << "not cut, only moved with its side";
}

INSTANTIATE_TEST_SUITE_P(Depths, SeparationTest,
                         testing::Values(DepthCase{0, 1.0f}, DepthCase{30, 0.8660254f}));

TEST_F(SwipeTest, SwipeThatMissesTheBlockOnlyPlaysTheSound) {
  slice->separation = 0.5f;
  const size_t objects = engine.scene().objectCount();
  Swipe({-1, 2, 0}, {1, 2.2f, 0});
  EXPECT_EQ(source.playCount(), 1);
  EXPECT_EQ(block->transform()->position(), Vector3(0, 0, 0)) << "nothing cut, nothing separated";
  EXPECT_NEAR(Volume(block), 1.0f, 1e-6);
  EXPECT_EQ(block->tag, "Sliceable");
  EXPECT_FLOAT_EQ(GameController::mainObjMass, 0.3f);
  EXPECT_EQ(engine.scene().objectCount(), objects + 2) << "only the two markers were made";
}

TEST_F(SwipeTest, DrawPlaneShowsTheReferenceObjectAsTheCuttingPlane) {
  slice->drawPlane = true;
  Dispatch({-1, 0.2f, 0}, {1, 0.1f, 0});
  EXPECT_TRUE(planeRef->activeSelf());
  EXPECT_NEAR(Vector3::Distance(planeRef->transform()->position(), {0, 0.15f, 0}), 0, 1e-5);
  // normal = cross(+z, normalize(S - E)) = (-0.05, -1, 0) / |(-2, 0.1)| * 2
  EXPECT_NEAR(Vector3::Angle(planeRef->transform()->up(), Vector3(-0.05f, -1, 0)), 0, 0.01);
}

// A cutter error ends the swipe: the block keeps its mesh and gets no copy, later objects are
// not cut, nothing moves, and the next frames and swipes go on.
TEST_F(SwipeTest, CutterErrorLeavesTheBlockAsItWas) {
  LogCapture log;
  slice->separation = 0.5f;
  SceneObject::Destroy(block);
  engine.Frame(kDt);
  SceneObject* twins = MakeSliceable("Twins", TwoCubes(), {0, 0, 0});
  SceneObject* later = MakeSliceable("Later", UnitCube(), {0, 1.5f, 0});
  const Mesh before = *twins->GetBehaviour<MeshFilter>()->sharedMesh;
  const size_t objects = engine.scene().objectCount();

  Swipe({0, -1, 0}, {0, 2.5f, 0});  // the plane x = 0, between the twins and through `later`

  EXPECT_TRUE(log.Contains("Error: if added pairs is empty, we should have returned false earlier", LogLevel::Error));
  const Mesh& after = *twins->GetBehaviour<MeshFilter>()->sharedMesh;
  EXPECT_EQ(after.vertices.size(), before.vertices.size());
  EXPECT_EQ(after.triangles, before.triangles);
  EXPECT_NEAR(Volume(later), 1.0f, 1e-6) << "objects after the failing one are not cut";
  EXPECT_EQ(twins->transform()->position(), Vector3(0, 0, 0));
  EXPECT_EQ(later->transform()->position(), Vector3(0, 1.5f, 0));
  EXPECT_EQ(Tagged("Sliceable").size(), 2u);
  EXPECT_TRUE(Tagged("Player").empty());
  EXPECT_EQ(engine.scene().objectCount(), objects + 2) << "only the markers";
  EXPECT_FLOAT_EQ(GameController::mainObjMass, 0.3f);
  EXPECT_EQ(source.playCount(), 1) << "the sound played before the cut";
  EXPECT_EQ(log.Count("CreateLaneParent"), 0);

  // The game goes on: without the failing object the same swipe cuts the other one.
  SceneObject::Destroy(twins);
  engine.Frame(kDt);
  Swipe({0, -1, 0}, {0, 2.5f, 0});
  EXPECT_NEAR(GameController::mainObjMass, 0.5f, 1e-4);
  EXPECT_EQ(Tagged("Player").size(), 1u);
}

TEST_F(SwipeTest, DisabledDispatcherDoesNotCut) {
  slice->setEnabled(false);
  Swipe({-1, 0.2f, 0}, {1, 0.1f, 0});
  EXPECT_EQ(source.playCount(), 0);
  EXPECT_NEAR(Volume(block), 1.0f, 1e-6);
  EXPECT_TRUE(line->OnLineDrawn.empty());
  slice->setEnabled(true);
  Swipe({-1, 0.2f, 0}, {1, 0.1f, 0});
  EXPECT_EQ(source.playCount(), 1);
  EXPECT_NEAR(Volume(block), 0.65f, 1e-4);
}

// Scenes built in code often hand over scene values after the behaviours were enabled; by the
// first frame the swipe line has its camera and the dispatcher its subscription.
TEST_F(SwipeTest, ValuesSetAfterEnableAreTakenByTheFirstFrame) {
  line->sceneObject()->SetActive(false);
  UIController::uic = nullptr;
  SceneObject* o = SceneObject::Create("LateSwipe");
  ScreenLineRenderer* l2 = o->AddBehaviour<ScreenLineRenderer>();
  MouseSlice* s2 = o->AddBehaviour<MouseSlice>();
  UIController::uic = &ui;
  s2->plane = planeRef;
  s2->ObjectContainer = container;
  s2->lineRenderer = l2;
  engine.Frame(kDt);
  Swipe({-1, 0.2f, 0}, {1, 0.1f, 0});
  EXPECT_EQ(source.playCount(), 1);
  EXPECT_NEAR(GameController::mainObjMass, 0.65f, 1e-3);
}

// A copy of the swipe object works on its own: its dispatcher listens to its own line, and the
// original's subscriptions are not copied along.
TEST_F(SwipeTest, CopiedSwipeObjectListensToItsOwnLine) {
  SceneObject* copy = SceneObject::CopyTemplate(line->sceneObject());
  ScreenLineRenderer* l2 = copy->GetBehaviour<ScreenLineRenderer>();
  EXPECT_EQ(l2->OnLineDrawn.count(), 1u);
  EXPECT_EQ(copy->GetBehaviour<MouseSlice>()->lineRenderer.get(), l2);
  line->sceneObject()->SetActive(false);
  engine.Frame(kDt);
  Swipe({-1, 0.2f, 0}, {1, 0.1f, 0});
  EXPECT_EQ(source.playCount(), 1);
  EXPECT_EQ(Tagged("Sliceable").size(), 1u);
}

TEST(MouseSliceCache, CacheItemWritesTheMeshBytesIntoTheDataFolder) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "carvemoor_swipe_cache";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  Storage::SetDataPath(dir.string());
  LogCapture log;
  auto cube = UnitCube();
  MouseSlice::CacheItem("cube.bytes", *cube);
  const std::string path = Storage::Combine(dir.string(), "cube.bytes");
  auto bytes = Storage::ReadAllBytes(path);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, MeshSerializer::WriteMesh(cube.get(), true));
  EXPECT_TRUE(log.Contains(path, LogLevel::Info));
  // Overwritten, not appended.
  auto small = Box({0, 0, 0}, {0.5f, 0.5f, 0.5f});
  MouseSlice::CacheItem("cube.bytes", *small);
  EXPECT_EQ(*Storage::ReadAllBytes(path), MeshSerializer::WriteMesh(small.get(), true));
  // A folder that does not exist: an error naming the file, nothing written, no success line.
  log.Clear();
  const std::string missing = Storage::Combine(dir.string(), "no/such/dir/cube.bytes");
  MouseSlice::CacheItem("no/such/dir/cube.bytes", *cube);
  EXPECT_TRUE(log.Contains(missing, LogLevel::Error));
  EXPECT_FALSE(log.Contains(missing, LogLevel::Info));
  EXPECT_FALSE(std::filesystem::exists(missing));
  Storage::ResetDataPath();
  std::filesystem::remove_all(dir);
}

}  // namespace
