// SwipeScene: the swipe and the cut it dispatches, on a headless engine with Bullet ray casts: a
// perspective main camera 5 units in front of a layer-9 swipe surface through the block's centre,
// an orthographic interface camera, a sliceable block, and the game's own swipe object (the swipe
// line and the dispatcher). Pointer input goes through Input's queue exactly as the window or the
// autopilot sends it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/SceneMaterials.h"
#include "content/SwipeObject.h"
#include "game/ColliderDetector.h"
#include "game/GameController.h"
#include "game/MainObjectAnchor.h"
#include "motion/MainObjMovement.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/bullet/BulletPhysics.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Screen.h"
#include "platform/core/Storage.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshDrawer.h"
#include "slicing/MeshSerializer.h"
#include "slicing/VolumeCalculation.h"
#include "swipe/CutPieces.h"
#include "swipe/MouseSlice.h"
#include "swipe/ScreenLineRenderer.h"
#include "tests/support/Boxes.h"
#include "ui/LateDestroy.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"

namespace cm::test {

inline constexpr float kDt = 1.0f / 60.0f;

// A convex solid from its face polygons. Every face has its own vertices (flat normal, texture
// coordinates round the unit square) and is wound so that cross(B - A, C - A) points outward.
inline std::shared_ptr<Mesh> ConvexSolid(const std::vector<std::vector<Vector3>>& faces) {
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

inline std::shared_ptr<Mesh> Box(Vector3 c, Vector3 size) { return Shared(FacetedBox(c, size)); }

inline std::shared_ptr<Mesh> UnitCube() { return Box({0, 0, 0}, {1, 1, 1}); }

// Two unit cubes in one mesh, centred at x = -1 and x = +1: a plane between them has vertices on
// both sides and no triangle across it, which the cutter refuses with an error.
inline std::shared_ptr<Mesh> TwoCubes() {
  Mesh m;
  AppendFacetedBox(m, {-1, 0, 0}, {1, 1, 1});
  AppendFacetedBox(m, {1, 0, 0}, {1, 1, 1});
  return Shared(std::move(m));
}

// A long wedge along z: cross-section the thin triangle (-1, -0.2), (-1, 0.2), (1, 0), depth 5.
// Cut across x near -0.34, the pointed part has the larger surface (long slanted sides) but the
// smaller volume.
inline std::shared_ptr<Mesh> Wedge() {
  const Vector3 a(-1, -0.2f, 0), b(-1, 0.2f, 0), c(1, 0, 0), z(0, 0, 2.5f);
  return ConvexSolid({{a - z, b - z, c - z},
                      {a + z, b + z, c + z},
                      {a - z, b - z, b + z, a + z},
                      {b - z, c - z, c + z, b + z},
                      {c - z, a - z, a + z, c + z}});
}

inline float Volume(SceneObject* o) { return VolumeCalculation::Calc(*o->GetBehaviour<MeshHolder>()->commonMesh); }

// A piece's children, without the one that draws its cut faces and any on their way out.
inline std::vector<SceneObject*> ChildrenBesideCutFace(SceneObject* o) {
  std::vector<SceneObject*> r;
  for (Transform* c : o->transform()->children())
    if (c->sceneObject()->name != CutPieces::kCutFaceName && !c->sceneObject()->destroyPending()) r.push_back(c->sceneObject());
  return r;
}

// The live child that draws a piece's cut faces, or null.
inline SceneObject* CutFaceOf(SceneObject* o) {
  for (Transform* c : o->transform()->children())
    if (c->sceneObject()->name == CutPieces::kCutFaceName && !c->sceneObject()->destroyPending()) return c->sceneObject();
  return nullptr;
}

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
    // Its sight lines run along the depth axis, so a cut goes through the markers themselves,
    // at whatever depth they are; the front-face rule has a test of its own.
    cam->orthographic = true;
    cam->orthographicSize = 3;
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
    planeRef->SetShown(false);

    effect = SceneObject::Create("SliceEffect");
    effect->SetShown(false);
    const SwipeObject::Handles swipe =
        SwipeObject::Build({uicam, effect, planeRef, container, SceneMaterials::Solid("Line", Color::white(), "Line")});
    line = swipe.line;
    slice = swipe.slice;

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
    o->AddBehaviour<MeshHolder>()->setMesh(mesh);
    o->AddBehaviour<MeshDrawer>();
    MeshCollider* c = o->AddBehaviour<MeshCollider>();
    c->commonMesh = mesh;
    c->convex = true;
    c->isTrigger = true;
    o->AddBehaviour<ColliderDetector>();
    return o;
  }

  Vector2 ToScreen(Vector3 world) const {
    Vector3 s = cam->WorldToScreen(world);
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
  AudioPlayer source;
  Camera* cam = nullptr;
  Camera* uicam = nullptr;
  SceneObject* block = nullptr;
  Transform* container = nullptr;
  SceneObject* planeRef = nullptr;
  SceneObject* effect = nullptr;
  ScreenLineRenderer* line = nullptr;
  MouseSlice* slice = nullptr;
};

}  // namespace cm::test
