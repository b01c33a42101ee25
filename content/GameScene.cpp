#include "content/GameScene.h"

#include "content/BlockSkins.h"
#include "content/BlockTemplates.h"
#include "content/ElementLayout.h"
#include "content/ElementTemplates.h"
#include "content/GateTemplates.h"
#include "content/HoleShapes.h"
#include "content/InterfaceLayout.h"
#include "content/MeshBuilder.h"
#include "content/SceneMaterials.h"
#include "content/SoundTable.h"
#include "content/SwipeObject.h"
#include "game/GameController.h"
#include "game/Progress.h"
#include "game/Vars.h"
#include "motion/Circle.h"
#include "motion/DrawLines.h"
#include "motion/LookAt.h"
#include "motion/MainObjMovement.h"
#include "motion/WallFade.h"
#include "platform/core/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderTarget.h"
#include "platform/widgets/Image.h"
#include "services/Screenshotter.h"
#include "services/testUrl.h"
#include "slicing/VolumeCalculation.h"
#include "swipe/MouseSlice.h"
#include "ui/BlockPulse.h"
#include "ui/DisableMeTimed.h"
#include "ui/EffectsController.h"
#include "ui/ParticleBurst.h"
#include "ui/PassMark.h"
#include "ui/SettingsPanel.h"
#include "ui/ShopPanel.h"
#include "ui/ViewNudge.h"

namespace cm {

namespace {

constexpr float kH = ElementLayout::kBlockHeight;

void BuildParentAnimator(SceneObject* parent) {
  Animator* a = parent->AddBehaviour<Animator>();
  a->AddBool("Final");
  for (const char* t : {"End", "Collect", "Crown"}) a->AddTrigger(t);
  auto idle = AnimationClip::Create("Idle");
  idle->SetCurve("", "localPosition.x", AnimationCurve::Constant(0));
  idle->SetCurve("", "localPosition.y", AnimationCurve::Constant(kH));
  idle->SetCurve("", "localPosition.z", AnimationCurve::Constant(0));
  auto end = AnimationClip::Create("End");
  end->SetCurve("", "localPosition.x", AnimationCurve::Constant(0));
  end->SetCurve("", "localPosition.y", AnimationCurve::Constant(kH));
  // The block leaves at the speed it rode in with and comes to rest at the end: no jolt.
  end->SetCurve("", "localPosition.z",
                AnimationCurve::Eased(0, 0, GameScene::kEndSeconds, GameScene::kEndRun, Vars::movementSpeed));
  a->AddState("Idle", idle);
  a->AddState("End", end);
  a->AddTransition("Idle", "End").When("End");
  a->AddTransition("End", "Idle").When("Final", false);
}

void BuildCameraAnimator(Animator* a) {
  a->AddTrigger("CameraFallOff");
  auto fall = AnimationClip::Create("CameraFallOff");
  Vector3 o = GameScene::kCameraOffset;
  // Eased in and out over the block's whole run through the crowns, starting where the camera
  // rides: the block stays in view and the camera never jumps.
  const float t = GameScene::kEndSeconds;
  fall->SetCurve("", "localPosition.x", AnimationCurve::Constant(o.x));
  fall->SetCurve("", "localPosition.y", AnimationCurve::Eased(0, o.y, t, o.y + GameScene::kCameraEndRise));
  fall->SetCurve("", "localPosition.z",
                 AnimationCurve::Eased(0, o.z, t, GameScene::kEndRun - GameScene::kCameraEndTrail, Vars::movementSpeed));
  a->AddState("Idle");
  a->AddState("Fall", fall);
  a->AddTransition(Animator::kAnyState, "Fall").When("CameraFallOff");
}

// The "Collect" and "Crown" pulses of the block: a quick swell of its drawn size, from the
// resting state only, back to rest when played out (or on to the end move).
void AddPulseStates(Animator* a) {
  auto pulse = [](const char* name, float peak, float seconds) {
    // Back at rest a little before the clip ends, so its last write before the way back to
    // the resting state is the resting size.
    auto clip = AnimationClip::Create(name);
    clip->SetCurve("", "Field.pulse", AnimationCurve{{0, 1}, {seconds * 0.3f, peak}, {seconds * 0.8f, 1}});
    clip->setLength(seconds);
    return clip;
  };
  a->AddState("Collect", pulse("Collect", 1.12f, 0.25f));
  a->AddState("Crown", pulse("Crown", 1.2f, 0.35f));
  for (const char* s : {"Collect", "Crown"}) {
    a->AddTransition("Idle", s).When(s);
    a->AddTransition(s, "End").When("End");
    a->AddTransition(s, "Idle").AfterExitTime(1.0f);
  }
}

// Sparks and confetti ride with the block; the shake and the pulse are drawn by the camera.
void BuildEffects(Transform* blockParent, Camera* cam) {
  BlockPulse* pulse = blockParent->sceneObject()->AddBehaviour<BlockPulse>();
  if (Animator* a = blockParent->sceneObject()->GetBehaviour<Animator>()) AddPulseStates(a);
  ViewNudge* nudge = cam->sceneObject()->AddBehaviour<ViewNudge>();
  nudge->pulse = pulse;

  SceneObject* fxObj = SceneObject::Create("Effects", blockParent);
  ParticleBurst* sparks = SceneObject::Create("Sparks", fxObj->transform())->AddBehaviour<ParticleBurst>();
  sparks->capacity = 48;
  sparks->streaks = true;
  sparks->size = 0.05f;
  sparks->width = 0.035f;
  sparks->gravity = {0, -3, 0};
  sparks->drag = 4;
  sparks->colours = {Color::FromBytes(255, 246, 200), Color::FromBytes(255, 225, 120), Color::FromBytes(255, 255, 255)};
  ParticleBurst* confetti = SceneObject::Create("Confetti", fxObj->transform())->AddBehaviour<ParticleBurst>();
  confetti->capacity = 48;
  confetti->size = 0.11f;
  confetti->width = 0.07f;
  confetti->gravity = {0, -4.5f, 0};
  confetti->drag = 2.2f;
  // Confetti in the game's own bright colours, none of them the block's.
  confetti->colours = {Color::FromBytes(255, 90, 140), Color::FromBytes(95, 211, 255), Color::FromBytes(43, 196, 107),
                       Color::FromBytes(255, 210, 30), Color::FromBytes(170, 140, 240)};
  EffectsController* fx = fxObj->AddBehaviour<EffectsController>();
  fx->sparks = sparks;
  fx->confetti = confetti;
  fx->nudge = nudge;
}

}  // namespace

Camera* GameScene::BuildInterfaceCamera() {
  SceneObject* uiCamObj = SceneObject::Create("UICamera");
  uiCamObj->transform()->setPosition({0, 0, -1000});
  Camera* uiCam = uiCamObj->AddBehaviour<Camera>();
  uiCam->orthographic = true;
  uiCam->orthographicSize = 5;
  uiCam->depth = 1;
  uiCam->clearFlags = CameraClearFlags::Depth;
  uiCam->cullingMask = 1 << SwipeObject::kInterfaceLayer;
  return uiCam;
}

Camera* GameScene::BuildMainCamera(Transform* mover) {
  SceneObject* camObj = SceneObject::Create("Main Camera", mover);
  camObj->tag = "MainCamera";
  camObj->transform()->setLocalPosition(kCameraOffset);
  camObj->transform()->setLocalEulerAngles({kCameraPitch, 0, 0});
  Camera* cam = camObj->AddBehaviour<Camera>();
  cam->fieldOfView = kCameraFieldOfView;
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 400;
  cam->clearFlags = CameraClearFlags::Depth;
  cam->depth = 0;
  Animator* camAnim = camObj->AddBehaviour<Animator>();
  BuildCameraAnimator(camAnim);
  camAnim->setEnabled(false);
  return cam;
}

namespace {
// One stroke of a sign's symbol: a bar from `a` to `b` in the sign's plane, just in front of it.
void Stroke(SceneObject* sign, Vector2 a, Vector2 b, const std::shared_ptr<Material>& mat) {
  SceneObject* bar = SceneObject::Create("Stroke", sign->transform());
  const Vector2 d = b - a;
  bar->transform()->setLocalPosition({(a.x + b.x) / 2, (a.y + b.y) / 2, -0.01f});
  bar->transform()->setLocalEulerAngles({0, 0, std::atan2(d.y, d.x) * Rad2Deg});
  SceneMaterials::Show(bar, MeshBuilder::Box({0, 0, 0}, {d.magnitude() + 0.09f, 0.09f, 0.01f}), mat);
  // While the sign fades with its wall, every stroke is drawn over the plate, whichever part of
  // the plate lies nearer the camera.
  bar->GetBehaviour<MeshDrawer>()->sortNearer = GameScene::kSignSize;
}

// A light plate above the hole, in front of the wall on the side the block comes from, so that
// neither the wall nor the block hides it; the symbol reads without its colour.
SceneObject* Sign(PassMark* owner, const char* name, const std::vector<std::pair<Vector2, Vector2>>& strokes,
                  Color colour) {
  SceneObject* sign = SceneObject::Create(name, owner->transform());
  sign->transform()->setLocalPosition({0, GameScene::kSignHeight, -GameScene::kSignOffset});
  const float side = GameScene::kSignSize;
  SceneMaterials::Show(sign, MeshBuilder::Box({0, 0, 0}, {side, side, 0.01f}),
                       SceneMaterials::Solid("SignPlate", Color(0.97f, 0.97f, 0.97f), "Unlit"));
  const auto mat = SceneMaterials::Solid(std::string(name) + "Symbol", colour, "Unlit");
  for (const auto& [a, b] : strokes) Stroke(sign, a * side, b * side, mat);
  return sign;
}
}  // namespace

PassMark* GameScene::BuildPassMark(const SceneMaterials& m) {
  SceneObject* passObj = SceneObject::Create("PassMark");
  passObj->SetShown(false);
  PassMark* pm = passObj->AddBehaviour<PassMark>();
  // A tick: a short stroke down to the bottom, a long one up to the right.
  SceneObject* good = Sign(pm, "good", {{{-0.3f, 0.02f}, {-0.1f, -0.22f}}, {{-0.1f, -0.22f}, {0.3f, 0.26f}}},
                           kSignPassColour);
  // A cross.
  SceneObject* bad = Sign(pm, "bad", {{{-0.27f, -0.27f}, {0.27f, 0.27f}}, {{-0.27f, 0.27f}, {0.27f, -0.27f}}},
                          kSignFailColour);
  pm->good = good;
  pm->bad = bad;
  // The lane outline: red while the fail sign shows, green while the pass sign shows, both
  // unlike the pale hole it runs round.
  pm->colGood = kSignFailColour;
  pm->colNormal = kSignPassColour;
  pm->lineMat = m.line;
  passObj->SetShown(true);
  return pm;
}

namespace {

// The level's start point: the follower's own default start position.
SceneObject* StartPoint(const MainObjMovement& probe) {
  SceneObject* start = SceneObject::Create("Start");
  start->transform()->setPosition(probe.startPoz);
  SceneObject::Create("Point", start->transform());
  return start;
}

// The layer-9 surface the swipes land on, through the block's centre, across the travel. It
// overlaps the block, the lane and the walls, which is harmless: wall contacts need the "Portal"
// tag and gate parts and pickups count only layer 11.
SceneObject* SwipeSurface(Transform* blockParent) {
  SceneObject* surface = SceneObject::Create("SwipeSurface", blockParent);
  surface->layer = SwipeObject::kSwipeLayer;
  surface->transform()->setLocalPosition({0, 0, GameScene::kSwipeSurfaceOffset});
  BoxCollider* sb = surface->AddBehaviour<BoxCollider>();
  // Wider than everything the camera sees at the block's distance: every press lands on it, so
  // a swipe beside the block never falls back on the markers of an earlier one.
  sb->size = {GameScene::kSwipeSurfaceSize, GameScene::kSwipeSurfaceSize, 0.02f};
  return surface;
}

// What rides along the path: the mover (following the path, facing along it), the block's
// parent kH above it with its animator, the swipe surface, the cuts' depth axis, the main
// camera with its slice flash, and the effects.
struct Rider {
  SceneObject* mover;
  SceneObject* parent;
  SceneObject* surface;
  SceneObject* slicePlane;
  Camera* cam;
  SceneObject* effect;
};

Rider BuildRider(const MainObjMovement& probe, SceneObject* pivot, const SceneMaterials& m) {
  Rider r;
  r.mover = SceneObject::Create("Mover");
  r.mover->SetShown(false);
  r.mover->transform()->setPosition(probe.startPoz);
  MainObjMovement* mom = r.mover->AddBehaviour<MainObjMovement>();
  mom->centarObj = pivot;
  r.mover->AddBehaviour<LookAt>();
  r.parent = SceneObject::Create("MainObjParent", r.mover->transform());
  r.parent->transform()->setLocalPosition({0, kH, 0});
  BuildParentAnimator(r.parent);
  r.surface = SwipeSurface(r.parent->transform());
  r.slicePlane = SceneObject::Create("SlicePlane", r.parent->transform());
  r.cam = GameScene::BuildMainCamera(r.mover->transform());
  r.effect = SceneObject::Create("SliceEffect", r.cam->transform());
  SceneMaterials::Show(r.effect, MeshBuilder::Box({0, 0, 0}, {1.0f, 0.03f, 0.03f}), m.line);
  r.effect->AddBehaviour<DisableMeTimed>()->time = 0.25f;
  r.effect->SetShown(false);
  r.mover->SetShown(true);
  BuildEffects(r.parent->transform(), r.cam);
  return r;
}

// Walls the block has gone through, and the sign in front of them, fade before the camera
// behind the block reaches them.
void FadePassedWalls(Camera* cam, Transform* blockParent, PassMark* pm) {
  WallFade* fade = cam->sceneObject()->AddBehaviour<WallFade>();
  fade->target = blockParent;
  fade->also = {pm->sceneObject()};
}

// The lane's outline template: local positions, drawn relative to the lane.
LineRenderer* LaneLine(const SceneMaterials& m) {
  SceneObject* lineT = SceneObject::Create("LaneLine");
  LineRenderer* lr = lineT->AddBehaviour<LineRenderer>();
  lr->useWorldSpace = false;
  lr->setWidth(0.04f);
  lr->setMaterial(m.line);
  return lr;
}

// Everything the game controller copies or moves, set on it before its start.
struct ControllerParts {
  const SceneMaterials& m;
  const GateTemplates::Built& gates;
  const BlockTemplates::Built& blocks;
  SceneObject* start;
  SceneObject* environment;
  SceneObject* mover;
  Transform* blockParent;
  PassMark* passMark;
};

// The game controller, with the outline builder and the volume measure on the same object; left
// hidden until the whole scene stands. Where the block stopped at the level's end, Final3dObject
// shows the block's look while the block itself is hidden (GameController::ShowBlockLook), and
// nothing of its own.
GameController* Controller(const ControllerParts& p) {
  SceneObject* final3d = SceneObject::Create("Final3dObject");
  final3d->SetShown(false);
  SceneObject* testGlow = SceneObject::Create("TestGlow");
  SceneMaterials::Show(testGlow, MeshBuilder::Box({0, 0, 0}, {0.3f, 0.3f, 0.3f}), p.m.crownBox);
  testGlow->SetShown(false);
  LineRenderer* lr = LaneLine(p.m);
  SoundTable::Build();
  SceneObject* gcObj = SceneObject::Create("GameController");
  gcObj->SetShown(false);
  gcObj->AddBehaviour<VolumeCalculation>();
  DrawLines* dl = gcObj->AddBehaviour<DrawLines>();
  dl->lr = lr;
  GameController* gc = gcObj->AddBehaviour<GameController>();
  gc->BackObjMat = p.m.back;
  gc->mover = p.mover;
  gc->environment = p.environment;
  gc->Carrier = p.gates.carrier;
  gc->LaneParentObj = p.gates.lane;
  gc->MainObjPrefab = p.blocks.block;
  gc->startObj = p.start;
  gc->rewardPrefab = p.blocks.reward;
  gc->boxCrownPrefab = p.blocks.crownBox;
  gc->mainObjParent = p.blockParent;
  gc->dissolve = p.m.dissolve;
  gc->passMark = p.passMark;
  gc->TestGlowObj = testGlow;
  gc->final3dObject = final3d;
  return gc;
}

// The skin the player wears, on the block, its score slab and its cut face, in every level; the
// shop changes it, and a reset of the progress goes back to the first level in the first skin.
void WearSkins(const SceneMaterials& m, const SwipeObject::Handles& swipe, const MenuPanels::Handles& menu) {
  std::shared_ptr<Material> cutFace = swipe.slice ? swipe.slice->cutFaceMaterial : nullptr;
  auto wear = [block = m.block, back = m.back, cutFace](const std::string& name) {
    BlockSkins::Paint(BlockSkins::Named(name), *block, back.get(), cutFace.get());
  };
  wear(Progress::chosenSkin);
  if (menu.shop) menu.shop->wear = wear;
  if (menu.settings)
    menu.settings->afterReset = [wear] {
      wear(Progress::chosenSkin);
      if (!GameController::gc) return;
      Vars::currentLevel = -1;
      GameController::gc->PlayWithTap();
    };
}

// Development aids: the store link in the log at start, and S saves the camera's picture.
void DevTools() {
  SceneObject* devTools = SceneObject::Create("DevTools");
  devTools->AddBehaviour<testUrl>();
  devTools->AddBehaviour<Screenshotter>()->renderTexture =
      std::make_shared<RenderTarget>(Screen::width(), Screen::height());
}

}  // namespace

GameScene::Handles GameScene::Build(Engine& engine) {
  TemplateStore& t = engine.templates();
  const SceneMaterials m = SceneMaterials::Make();
  RenderSettings::fog = true;  // toward the horizon, in the sky's colour (GradientControll)
  ElementTemplates::Register(t, m);
  const GateTemplates::Built gates = GateTemplates::Register(t, m);
  const BlockTemplates::Built blocks = BlockTemplates::Register(t, m);

  // Cameras first: the interface takes the main camera's position at its set-up.
  MainObjMovement probe;  // the follower's own default start position
  SceneObject* start = StartPoint(probe);
  SceneObject* environment = SceneObject::Create("Environment");
  SceneObject::Create("Circle")->AddBehaviour<Circle>();
  const Rider rider = BuildRider(probe, blocks.pivot, m);
  Camera* uiCam = BuildInterfaceCamera();
  Image* bgImage = InterfaceLayout::Background();
  PassMark* pm = BuildPassMark(m);
  FadePassedWalls(rider.cam, rider.parent->transform(), pm);

  GameController* gc = Controller({m, gates, blocks, start, environment, rider.mover, rider.parent->transform(), pm});
  const InterfaceLayout::Handles ui = InterfaceLayout::Build(t, rider.cam, bgImage, gc);
  // After the interface: the swipe line takes its main camera.
  const SwipeObject::Handles swipe =
      SwipeObject::Build({uiCam, rider.effect, rider.slicePlane, rider.parent->transform(), m.swipe});
  WearSkins(m, swipe, ui.menu);
  gc->sceneObject()->SetShown(true);
  DevTools();

  Handles h;
  h.game = gc;
  h.ui = ui.ui;
  h.result = ui.result;
  h.mainCamera = rider.cam;
  h.uiCamera = uiCam;
  h.mover = rider.mover;
  h.mainObjParent = rider.parent->transform();
  h.swipeSurface = rider.surface;
  h.slicePlane = rider.slicePlane;
  h.startButton = ui.startButton;
  h.restartButton = ui.restartButton;
  h.continueButton = ui.continueButton;
  h.tutorialPanel = ui.tutorialPanel;
  h.menu = ui.menu;
  h.editorSlot = ui.menu.editorSlot;
  h.settings = ui.menu.settings;
  return h;
}

std::vector<std::string> GameScene::GateNames() {
  std::vector<std::string> names;
  for (const auto& s : HoleShapes::All()) names.push_back(s.name);
  return names;
}

}  // namespace cm
