// GameWorld: a small headless game scene for the game-control tests.
//
// Templates made here: the straight element "3dEl/3dElement_V" (portal point and two path points),
// the four curves (two turn points each), the gate "Portals/Square" (a wall bar tagged "Portal", a gate
// part turned 90 degrees inside the copy, a hole of volume 0.25), the carrier, the lane, the block
// (unit cube, volume 1, layer 11, one anchor), the crown box (with its own anchor) and the pickup.
// The scene: the game controller, the mover with the path follower and the look-at behaviour, the
// block's parent with its animator, the start object at (0, 0, 305) above row 0 and the level
// elements' parent. The level table comes from a resources folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "game/AddObjects.h"
#include "game/ColliderDetector.h"
#include "game/DetectPassInAdvance.h"
#include "game/GameController.h"
#include "game/MainObjectAnchor.h"
#include "game/PartElement.h"
#include "game/Vars.h"
#include "motion/LookAt.h"
#include "motion/MainObjMovement.h"
#include "motion/MotionHooks.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Resources.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/SpriteDrawer.h"
#include "platform/widgets/Text.h"
#include "tests/support/Boxes.h"
#include "ui/RewardPickup.h"

namespace cm::test {

/// The shared closed box with 8 corners, centred on the origin.
inline std::shared_ptr<Mesh> BoxMesh(Vector3 size) {
  Mesh m = CornerBox({0, 0, 0}, size);
  m.RecalculateNormals();
  return Shared(std::move(m));
}

inline void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}

inline void ResetGameStatics() {
  Vars::ResetToDefaults();
  GameController::ResetStatics();
  GameController::logAppEvent = nullptr;
  MotionHooks::Reset();
  SingleInstanceRegistry::ResetAll();
  DetectPassInAdvance::collided = false;
  Time::Reset();
  Input::Reset();
}

class GameWorld {
 public:
  static constexpr float kDt = 1.0f / 60.0f;

  Engine engine;
  GameController* gc = nullptr;
  MainObjMovement* mom = nullptr;
  SceneObject* gcObj = nullptr;
  SceneObject* mover = nullptr;
  SceneObject* startObj = nullptr;
  SceneObject* environment = nullptr;
  SceneObject* mainObjParent = nullptr;
  SceneObject* final3d = nullptr;
  SceneObject* infoText = nullptr;
  Animator* parentAnimator = nullptr;
  std::shared_ptr<Material> backMat = std::make_shared<Material>("Back");
  std::shared_ptr<Material> dissolve = std::make_shared<Material>("Dissolve");
  std::vector<std::string> events;
  std::string resDir;

  /// Builds the templates and the scene; `table` is the built-in level table's text.
  explicit GameWorld(const std::string& table) {
    ResetGameStatics();
    Log::SetEcho(false);
    GameController::logAppEvent = [this](const std::string& e) { events.push_back(e); };
    WriteTable(table);
    BuildTemplates();
    BuildScene();
  }
  ~GameWorld() {
    Resources::SetRoot("");
    std::error_code ec;
    std::filesystem::remove_all(resDir, ec);
    ResetGameStatics();
    Log::SetEcho(true);
  }

  void WriteTable(const std::string& table) {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    resDir = ::testing::TempDir() + "carvemoor_game_" + info->test_suite_name() + "_" + info->name();
    std::filesystem::create_directories(resDir + "/Editor");
    std::ofstream(resDir + "/Editor/LevelPath.txt", std::ios::binary) << table;
    Resources::SetRoot(resDir);
  }

  void Step(int frames = 1) { engine.RunFrames(frames, kDt); }
  void StepSeconds(float s) { Step(static_cast<int>(std::ceil(s / kDt)) + 1); }
  /// Start has read the table and the late call has ordered path and gates.
  void BuildFirstLevel() { StepSeconds(0.25f); }

  std::vector<SceneObject*> Elements() const { return SceneObject::FindAllWithTag("3DEL"); }

 private:
  TemplateStore& T() { return engine.templates(); }

  SceneObject* PathPoint(SceneObject* parent, const std::string& name, Vector3 local) {
    SceneObject* p = T().Create(name, parent->transform());
    p->tag = "ElPoints";
    p->transform()->setLocalPosition(local);
    return p;
  }

  void BuildTemplates() {
    SceneObject* v = T().Create("3dElement_V");
    v->tag = "3DEL";
    SceneObject* pp = T().Create("PortalPoint", v->transform());
    pp->transform()->setLocalPosition({0, 0, -7.5f});
    v->AddBehaviour<AddObjects>()->PortalPoint = pp;
    PathPoint(v, "a", {0, 0, -3.75f});
    PathPoint(v, "b", {0, 0, -11.25f});
    T().Register("3dEl/3dElement_V", v);

    for (const char* name : {"CurveNull_TL", "CurveNull_TR", "CurveNull_BL", "CurveNull_BR"}) {
      SceneObject* c = T().Create(name);
      c->tag = "3DEL";
      PathPoint(c, "pointrotR", {0, 0, -0.5f});
      PathPoint(c, "pointrot", {7.0f, 0, -7.5f});
      T().Register(std::string("3dEl/") + name, c);
    }

    SceneObject* gate = T().Create("Square");
    // A bar above the hole: a unit block touches it, a block cut below 0.8 high does not.
    SceneObject* wall = T().Create("Wall", gate->transform());
    wall->tag = "Portal";
    BoxCollider* bar = wall->AddBehaviour<BoxCollider>();
    bar->center = {0, 0.6f, 0};
    bar->size = {2, 0.4f, 0.2f};
    SceneObject* part = T().Create("Part", gate->transform());
    part->transform()->setLocalEulerAngles({0, 90, 0});  // its right is the copy's -z
    PartElement* pe = part->AddBehaviour<PartElement>();
    BoxCollider* trigger = part->AddBehaviour<BoxCollider>();
    trigger->isTrigger = true;
    SceneObject* hole = T().Create("Hole", part->transform());
    hole->AddBehaviour<MeshHolder>()->setMesh(BoxMesh({0.5f, 0.5f, 1}));
    pe->myMesh = hole;
    pe->part = part;
    T().Register("Portals/Square", gate);

    T().Register("Carrier", T().Create("Carrier"));
    T().Register("Lane", T().Create("Lane"));

    SceneObject* block = T().Create("Block");
    block->layer = 11;
    block->AddBehaviour<MeshHolder>()->setMesh(BoxMesh({1, 1, 1}));
    block->AddBehaviour<MeshDrawer>();
    block->AddBehaviour<ColliderDetector>();
    MeshCollider* mc = block->AddBehaviour<MeshCollider>();
    mc->convex = true;
    mc->isTrigger = true;
    SceneObject* anchor = T().Create("Anchor", block->transform());
    anchor->transform()->setLocalPosition({-0.5f, 0, 0});
    anchor->AddBehaviour<MainObjectAnchor>();
    T().Register("Block", block);

    SceneObject* box = T().Create("BoxCrown");
    box->AddBehaviour<MeshHolder>()->setMesh(BoxMesh({0.3f, 1, 1}));
    box->AddBehaviour<MeshDrawer>()->material()->SetColor("_EmissionColor", Color(1, 0.5f, 0, 1));
    SceneObject* boxAnchor = T().Create("Anchor", box->transform());
    boxAnchor->transform()->setLocalPosition({-0.3f, 0, 0});
    boxAnchor->AddBehaviour<MainObjectAnchor>();
    T().Register("BoxCrown", box);

    SceneObject* reward = T().Create("Reward");
    RewardPickup* rp = reward->AddBehaviour<RewardPickup>();
    SceneObject* crown = T().Create("crown", reward->transform());
    SceneObject* plus = T().Create("plus", reward->transform());
    rp->crown = crown;
    rp->plus = plus;
    rp->crownImg = crown->AddBehaviour<SpriteDrawer>();
    rp->plusImg = plus->AddBehaviour<SpriteDrawer>();
    T().Register("Reward", reward);
  }

  void BuildScene() {
    startObj = SceneObject::Create("Start");
    startObj->transform()->setPosition({0, 0, 305});
    SceneObject::Create("Point", startObj->transform());
    environment = SceneObject::Create("Environment");
    final3d = SceneObject::Create("Final3d");
    final3d->SetShown(false);
    infoText = SceneObject::Create("InfoText");
    Text* text = infoText->AddBehaviour<Text>();

    // As in the scene: the values are set before the controller's set-up runs.
    gcObj = SceneObject::Create("GameController");
    gcObj->SetShown(false);
    gc = gcObj->AddBehaviour<GameController>();
    gc->BackObjMat = backMat;
    gc->dissolve = dissolve;
    gc->environment = environment;
    gc->Carrier = T().Load("Carrier");
    gc->LaneParentObj = T().Load("Lane");
    gc->MainObjPrefab = T().Load("Block");
    gc->boxCrownPrefab = T().Load("BoxCrown");
    gc->rewardPrefab = T().Load("Reward");
    gc->startObj = startObj;
    gc->final3dObject = final3d;
    gc->InfoText = text;

    mover = SceneObject::Create("Mover");
    mom = mover->AddBehaviour<MainObjMovement>();
    mover->AddBehaviour<LookAt>();
    mainObjParent = SceneObject::Create("MainObjParent", mover->transform());
    parentAnimator = mainObjParent->AddBehaviour<Animator>();
    parentAnimator->AddBool("Final");
    for (const char* t : {"End", "Collect", "Crown"}) parentAnimator->AddTrigger(t);
    gc->mover = mover;
    gc->mainObjParent = mainObjParent->transform();
    gcObj->SetShown(true);
  }
};

}  // namespace cm::test
