#include "content/GameScene.h"

#include <cmath>

#include "content/ElementLayout.h"
#include "content/HoleShapes.h"
#include "content/MeshBuilder.h"
#include "content/SoundSynth.h"
#include "game/AddObjects.h"
#include "game/CarrierEvent.h"
#include "game/ColliderDetector.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "game/MainObjectAnchor.h"
#include "game/PartElement.h"
#include "motion/Circle.h"
#include "motion/DrawLines.h"
#include "motion/LookAt.h"
#include "motion/MainObjMovement.h"
#include "platform/Animator.h"
#include "platform/AudioSource.h"
#include "platform/BoxCollider.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/HorizontalLayoutGroup.h"
#include "platform/Image.h"
#include "platform/LineRenderer.h"
#include "platform/MeshCollider.h"
#include "platform/MeshFilter.h"
#include "platform/MeshRenderer.h"
#include "platform/LayoutRect.h"
#include "platform/Rigidbody.h"
#include "platform/SphereCollider.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"
#include "platform/Texture2D.h"
#include "services/AdManager.h"
#include "slicing/MouseSlice.h"
#include "slicing/ScreenLineRenderer.h"
#include "slicing/VolumeCalculation.h"
#include "ui/DestroyMeTimed.h"
#include "ui/DisableMeTimed.h"
#include "ui/FinalSceneLogic.h"
#include "ui/GradientControll.h"
#include "ui/PassMark.h"
#include "ui/RewardPickup.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"
#include "ui/UIgatePrefab.h"
#include "ui/UIlevelPrefab.h"
#include "ui/UImsgsAnimation.h"
#include "ui/floatSineAnim.h"

namespace cm {

namespace {

constexpr int kSwipeLayer = 9;
constexpr int kBlockLayer = 11;
constexpr float kH = ElementLayout::kBlockHeight;

std::shared_ptr<Material> Mat(const std::string& name, Color c, const std::string& shader = "Lit") {
  auto m = std::make_shared<Material>(shader);
  m->name = name;
  m->setColor(c);
  return m;
}

void Show(SceneObject* o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
  o->AddBehaviour<MeshFilter>()->setMesh(std::move(mesh));
  o->AddBehaviour<MeshRenderer>()->setMaterial(std::move(mat));
}

// A sprite of one colour with an optional shape mask drawn in code.
std::shared_ptr<Sprite> MakeSprite(const std::string& name, Color fill, int shape = 0) {
  const int n = 32;
  auto tex = Texture2D::Create(n, n, Color::clear());
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float u = (x + 0.5f) / n - 0.5f, v = (y + 0.5f) / n - 0.5f;
      bool in = true;
      if (shape == 1) in = u * u + v * v < 0.25f;                                 // disc
      if (shape == 2) in = std::fabs(u) + std::fabs(v) < 0.5f;                    // diamond
      if (shape == 3) in = std::fabs(u) < 0.12f || std::fabs(v) < 0.12f;          // plus
      if (shape == 4) in = v < 0.1f && v > -0.35f && (v < -0.1f || std::fabs(std::fmod(u + 0.5f, 0.33f) - 0.165f) < 0.06f + (0.1f - v) * 0.3f);  // crown
      if (shape == 5) in = std::fabs(u) + std::fabs(v) < 0.5f && std::fabs(u) * 0.6f + std::fabs(v) < 0.42f;  // star-ish
      if (in) tex->SetPixel(x, y, fill);
    }
  tex->Apply();
  tex->name = name;
  auto s = Sprite::Create(tex);
  s->name = name;
  return s;
}

struct Ui {
  LayoutRect* canvas;
  LayoutRect* Box(const std::string& name, LayoutRect* parent, Vector2 aMin, Vector2 aMax, Vector2 oMin = {0, 0},
                     Vector2 oMax = {0, 0}) {
    LayoutRect* r = LayoutRect::Create(name, parent ? parent : canvas);
    r->SetAnchors(aMin, aMax);
    r->offsetMin = oMin;
    r->offsetMax = oMax;
    return r;
  }
  // A widget centred at `pos` (reference pixels from the parent's anchor point).
  LayoutRect* At(const std::string& name, LayoutRect* parent, Vector2 anchor, Vector2 pos, Vector2 size) {
    return Box(name, parent, anchor, anchor, pos - size * 0.5f, pos + size * 0.5f);
  }
  Image* Img(LayoutRect* r, std::shared_ptr<Sprite> s, Color c = Color::white(), bool raycast = false) {
    Image* i = r->sceneObject()->AddBehaviour<Image>();
    i->sprite = std::move(s);
    i->color = c;
    i->raycastTarget = raycast;
    return i;
  }
  Text* Txt(LayoutRect* r, const std::string& t, int size, Color c = Color::white()) {
    Text* x = r->sceneObject()->AddBehaviour<Text>();
    x->text = t;
    x->fontSize = size;
    x->color = c;
    x->raycastTarget = false;
    return x;
  }
  Button* Btn(LayoutRect* r, std::shared_ptr<Sprite> s, Color c, const std::string& label) {
    Image* i = Img(r, std::move(s), c, true);
    Button* b = r->sceneObject()->AddBehaviour<Button>();
    b->targetGraphic = i;
    if (!label.empty()) {
      LayoutRect* t = Box(r->sceneObject()->name + "Label", r, {0, 0}, {1, 1});
      Txt(t, label, 56, Color::black());
    }
    return b;
  }
};

class Builder {
 public:
  explicit Builder(Engine& e) : engine_(e), t_(e.templates()) {}

  GameScene::Handles Build() {
    BuildMaterials();
    BuildElements();
    BuildGates();
    BuildBlockAndRewards();
    BuildScene();
    return h_;
  }

 private:
  Engine& engine_;
  TemplateStore& t_;
  GameScene::Handles h_;

  std::shared_ptr<Material> road_, roadEdge_, wall_, block_, back_, crownBox_, plus_, crown_, line_, dissolve_, hole_;
  SceneObject *carrier_ = nullptr, *lane_ = nullptr, *blockT_ = nullptr, *crownBoxT_ = nullptr,
              *rewardT_ = nullptr, *pivot_ = nullptr, *levelIcon_ = nullptr, *gateIcon_ = nullptr,
              *message_ = nullptr, *pickupEffect_ = nullptr;

  void BuildMaterials() {
    road_ = Mat("Road", Color::FromBytes(236, 232, 222));
    roadEdge_ = Mat("RoadEdge", Color::FromBytes(250, 140, 90));
    wall_ = Mat("Wall", Color::FromBytes(90, 170, 240));
    block_ = Mat("Block", Color::FromBytes(255, 196, 64));
    back_ = Mat("BackObj", Color::FromBytes(255, 120, 40));
    crownBox_ = Mat("CrownBox", Color::FromBytes(255, 215, 0));
    crownBox_->SetVector("_EmissionColor", Vector4(0.3f, 0.25f, 0.0f, 1));
    plus_ = Mat("Plus", Color::FromBytes(80, 220, 120));
    crown_ = Mat("Crown", Color::FromBytes(255, 215, 0));
    line_ = Mat("Line", Color::white(), "Line");
    dissolve_ = Mat("Dissolve", Color::white(), "Dissolve");
    dissolve_->SetFloat("_Amount", 1);
    hole_ = Mat("Hole", Color(1, 1, 1, 0.15f), "Transparent");
  }

  // ---- level elements -------------------------------------------------------------------------
  void BuildElements() {
    for (const ElementLayout::Element& e : ElementLayout::Elements()) {
      SceneObject* root = t_.Create(e.templateName);
      root->tag = "3DEL";
      if (e.templateName == "3dElement_V") {
        Show(root, MeshBuilder::Box({0, -0.05f, -7.5f}, {3, 0.1f, 15}), road_);
        SceneObject* pp = t_.Create("PortalPoint", root->transform());
        pp->transform()->setLocalPosition(e.portalPoint);
        root->AddBehaviour<AddObjects>()->PortalPoint = pp;
      } else {
        Vector3 centre;
        float a0 = 0, a1 = 0;
        if (e.templateName == "CurveNull_TR") centre = {-7.5f, 0, 0}, a0 = 0, a1 = -90;
        if (e.templateName == "CurveNull_TL") centre = {7.5f, 0, 0}, a0 = 180, a1 = 270;
        if (e.templateName == "CurveNull_BL") centre = {7.5f, 0, 0}, a0 = 180, a1 = 90;
        if (e.templateName == "CurveNull_BR") centre = {-7.5f, 0, 0}, a0 = 0, a1 = 90;
        Show(root, MeshBuilder::RingSector(centre, 6.0f, 9.0f, a0, a1, 12, 0.0f), road_);
      }
      for (const ElementLayout::PathPoint& p : e.points) {
        SceneObject* o = t_.Create(p.name, root->transform());
        o->tag = "ElPoints";
        o->transform()->setLocalPosition(p.local);
      }
      t_.Register("3dEl/" + e.templateName, root);
    }
  }

  // ---- gates ----------------------------------------------------------------------------------
  void BuildGates() {
    carrier_ = t_.Create("Carrier");
    carrier_->AddBehaviour<CarrierEvent>();
    t_.Register("Carrier", carrier_);
    lane_ = t_.Create("LaneParent");
    t_.Register("LaneParent", lane_);

    const HoleShapes::Frame frame{-GameScene::kWallHalfWidth, GameScene::kWallHalfWidth, -kH, GameScene::kWallTop};
    for (const HoleShapes::Shape& s : HoleShapes::All()) {
      SceneObject* gate = t_.Create(s.name);
      gate->tag = "Portal";
      int i = 0;
      for (const auto& piece : HoleShapes::WallPieces(s.outline, frame)) {
        SceneObject* w = t_.Create("Wall" + std::to_string(i++), gate->transform());
        w->tag = "Portal";  // wall contacts fail the run only on objects with this tag
        auto mesh = MeshBuilder::Prism(piece, GameScene::kWallThickness);
        Show(w, mesh, wall_);
        MeshCollider* mc = w->AddBehaviour<MeshCollider>();
        mc->sharedMesh = mesh;
        mc->convex = true;
      }
      // The gate part: turned so that its right axis runs along the travel (the copy's -z).
      SceneObject* part = t_.Create("Part", gate->transform());
      part->transform()->setLocalEulerAngles({0, 90, 0});
      PartElement* pe = part->AddBehaviour<PartElement>();
      BoxCollider* trigger = part->AddBehaviour<BoxCollider>();
      trigger->isTrigger = true;
      // Beyond the wall: the part's -x is the copy's +z, the way the block goes on.
      trigger->center = {-GameScene::kPassTriggerCentre, 0, 0};
      trigger->size = {GameScene::kPassTriggerLength, 0.5f, 0.5f};
      SceneObject* hole = t_.Create("Hole", part->transform());
      hole->transform()->setLocalEulerAngles({0, -90, 0});  // back in the copy's x-y plane
      // As deep as the block in the block mesh's units: a carved block's volume (mesh units) over
      // the hole's is then the ratio of their cross-sections in the world.
      Show(hole, MeshBuilder::Prism(s.outline, GameScene::kHoleDepth), hole_);
      pe->myMesh = hole;
      pe->part = part;
      t_.Register("Portals/" + s.name, gate);
    }
  }

  // ---- block, crown box, pickups, pivot -------------------------------------------------------
  void BuildBlockAndRewards() {
    blockT_ = t_.Create("MainObject");
    blockT_->layer = kBlockLayer;
    // The ghost is the block's mesh at 0.95 under the gate copy; at this scale it is the block
    // itself, so its sign tells exactly whether the block will touch the wall.
    blockT_->transform()->setLocalScale(Vector3::one() * GameScene::kBlockScale);
    Show(blockT_, MeshBuilder::Cube(), block_);
    MeshCollider* mc = blockT_->AddBehaviour<MeshCollider>();
    mc->convex = true;
    mc->isTrigger = true;
    // A solid core on the same object: the second layer-11 collider the gate part counts, and the
    // one that makes a collision contact with the pickups.
    BoxCollider* core = blockT_->AddBehaviour<BoxCollider>();
    core->size = {0.3f, 0.3f, 0.3f};
    blockT_->AddBehaviour<ColliderDetector>();
    Animator* anim = blockT_->AddBehaviour<Animator>();
    anim->AddState("Idle");
    // The back object hangs at (-0.15, 0, 0) under the anchor, stretched along x by the score
    // total / 1000. It is cut with the block and then carries colliders of its own (layer 11), so
    // it hangs behind the block, on the mesh's +x toward the camera, where the block meets each
    // wall and gate trigger before it: a thin layer on the block's back face at the start.
    SceneObject* anchor = t_.Create("Anchor", blockT_->transform());
    anchor->transform()->setLocalPosition({GameScene::kBackAnchor, 0, 0});
    anchor->AddBehaviour<MainObjectAnchor>();
    t_.Register("MainObject", blockT_);

    crownBoxT_ = t_.Create("BoxCrown");
    Show(crownBoxT_, MeshBuilder::Box({-0.15f, 0, 0}, {0.3f, 0.9f, 0.9f}), crownBox_);
    SceneObject* boxAnchor = t_.Create("Anchor", crownBoxT_->transform());
    boxAnchor->transform()->setLocalPosition({-0.3f, 0, 0});
    boxAnchor->AddBehaviour<MainObjectAnchor>();
    t_.Register("BoxCrown", crownBoxT_);

    pickupEffect_ = t_.Create("PickupEffect");
    Show(pickupEffect_, MeshBuilder::Box({0, 0, 0}, {0.4f, 0.4f, 0.4f}), plus_);
    pickupEffect_->AddBehaviour<DestroyMeTimed>()->time = 0.6f;
    t_.Register("PickupEffect", pickupEffect_);

    rewardT_ = t_.Create("Reward");
    RewardPickup* rp = rewardT_->AddBehaviour<RewardPickup>();
    Rigidbody* rb = rewardT_->AddBehaviour<Rigidbody>();
    rb->isKinematic = true;
    rb->useGravity = false;
    SphereCollider* sc = rewardT_->AddBehaviour<SphereCollider>();
    sc->radius = 0.45f;
    SceneObject* crown = t_.Create("crown", rewardT_->transform());
    SceneObject* plus = t_.Create("plus", rewardT_->transform());
    Show(crown, MeshBuilder::Box({0, 0, 0}, {0.6f, 0.35f, 0.1f}), crown_);
    Show(plus, MeshBuilder::Plus(0.6f, 0.18f), plus_);
    rp->crown = crown;
    rp->plus = plus;
    rp->crownImg = crown->AddBehaviour<SpriteRenderer>();
    rp->crownImg->sprite = MakeSprite("crown", Color::FromBytes(255, 215, 0), 4);
    rp->plusImg = plus->AddBehaviour<SpriteRenderer>();
    rp->plusImg->sprite = MakeSprite("plus", Color::FromBytes(80, 220, 120), 3);
    rp->prefPickupEffect = pickupEffect_;
    rp->prefPickupEffectMax = pickupEffect_;
    // Only the looks bob; the collider stays at the block's height.
    crown->AddBehaviour<floatSineAnim>();
    plus->AddBehaviour<floatSineAnim>();
    t_.Register("Reward", rewardT_);

    pivot_ = t_.Create("Centar");
    t_.Register("Centar", pivot_);
  }

  // ---- interface templates --------------------------------------------------------------------
  void BuildUiTemplates(std::shared_ptr<Sprite> gray, std::shared_ptr<Sprite> green, std::shared_ptr<Sprite> blue,
                        std::shared_ptr<Sprite> finished, std::shared_ptr<Sprite> current,
                        std::shared_ptr<Sprite> notfinished, std::shared_ptr<Sprite> crownS) {
    levelIcon_ = t_.Create("LevelIcon");
    LayoutRect* lr = LayoutRect::Of(levelIcon_);
    lr->setSizeDelta({120, 120});
    Image* face = levelIcon_->AddBehaviour<Image>();
    face->raycastTarget = false;
    UIlevelPrefab* lp = levelIcon_->AddBehaviour<UIlevelPrefab>();
    SceneObject* number = t_.Create("txt", levelIcon_->transform());
    LayoutRect::Of(number)->setSizeDelta({120, 120});
    Text* nt = number->AddBehaviour<Text>();
    nt->fontSize = 48;
    nt->color = Color::black();
    nt->raycastTarget = false;
    SceneObject* present = t_.Create("present", levelIcon_->transform());
    LayoutRect::Of(present)->setSizeDelta({100, 100});
    present->AddBehaviour<Image>()->sprite = MakeSprite("present", Color::FromBytes(230, 60, 120), 0);
    lp->gray = gray;
    lp->green = green;
    lp->blue = blue;
    lp->img = face;
    lp->txt = nt;
    lp->present = present;
    t_.Register("UI/LevelIcon", levelIcon_);

    gateIcon_ = t_.Create("GateIcon");
    LayoutRect::Of(gateIcon_)->setSizeDelta({90, 90});
    Image* gface = gateIcon_->AddBehaviour<Image>();
    gface->raycastTarget = false;
    UIgatePrefab* gp = gateIcon_->AddBehaviour<UIgatePrefab>();
    SceneObject* crown = t_.Create("crown", gateIcon_->transform());
    LayoutRect::Of(crown)->setSizeDelta({70, 70});
    crown->AddBehaviour<Image>()->sprite = crownS;
    SceneObject* collected = t_.Create("crownCollected", gateIcon_->transform());
    LayoutRect::Of(collected)->setSizeDelta({70, 70});
    collected->AddBehaviour<Image>()->sprite = crownS;
    gp->finished = finished;
    gp->current = current;
    gp->notfinished = notfinished;
    gp->img = gface;
    gp->crown = crown;
    gp->crownCollected = collected;
    t_.Register("UI/GateIcon", gateIcon_);

    message_ = t_.Create("Message");
    LayoutRect::Of(message_)->setSizeDelta({400, 160});
    SceneObject* picture = t_.Create("picture", message_->transform());
    LayoutRect::Of(picture)->setSizeDelta({400, 160});
    picture->AddBehaviour<Image>()->raycastTarget = false;
    message_->AddBehaviour<DestroyMeTimed>()->time = 2;
    t_.Register("UI/Message", message_);
  }

  // ---- the scene ------------------------------------------------------------------------------
  void BuildScene() {
    // Cameras first: the interface takes the main camera's position at its set-up.
    SceneObject* start = SceneObject::Create("Start");
    MainObjMovement probe;  // the follower's own default start position
    start->transform()->setPosition(probe.startPoz);
    SceneObject::Create("Point", start->transform());

    SceneObject* environment = SceneObject::Create("Environment");
    SceneObject* circle = SceneObject::Create("Circle");
    circle->AddBehaviour<Circle>();

    SceneObject* mover = SceneObject::Create("Mover");
    mover->SetActive(false);
    mover->transform()->setPosition(probe.startPoz);
    MainObjMovement* mom = mover->AddBehaviour<MainObjMovement>();
    mom->centarObj = pivot_;
    mover->AddBehaviour<LookAt>();
    SceneObject* parent = SceneObject::Create("MainObjParent", mover->transform());
    parent->transform()->setLocalPosition({0, kH, 0});
    BuildParentAnimator(parent);
    SceneObject* surface = SceneObject::Create("SwipeSurface", parent->transform());
    surface->layer = kSwipeLayer;
    // Through the block's centre, across the travel. It overlaps the block, which is harmless:
    // wall contacts need the "Portal" tag and gate parts and pickups count only layer 11.
    surface->transform()->setLocalPosition({0, 0, GameScene::kSwipeSurfaceOffset});
    BoxCollider* sb = surface->AddBehaviour<BoxCollider>();
    sb->size = {2.0f, 2.0f, 0.02f};  // the swipes stay within 0.6 of the block's centre
    SceneObject* slicePlane = SceneObject::Create("SlicePlane", parent->transform());
    SceneObject* camObj = SceneObject::Create("Main Camera", mover->transform());
    camObj->tag = "MainCamera";
    camObj->transform()->setLocalPosition(GameScene::kCameraOffset);
    camObj->transform()->setLocalEulerAngles({GameScene::kCameraPitch, 0, 0});
    Camera* cam = camObj->AddBehaviour<Camera>();
    cam->fieldOfView = 60;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 400;
    cam->clearFlags = CameraClearFlags::Depth;
    cam->depth = 0;
    Animator* camAnim = camObj->AddBehaviour<Animator>();
    BuildCameraAnimator(camAnim);
    camAnim->setEnabled(false);
    SceneObject* effect = SceneObject::Create("SliceEffect", camObj->transform());
    Show(effect, MeshBuilder::Box({0, 0, 0}, {1.0f, 0.03f, 0.03f}), line_);
    effect->AddBehaviour<DisableMeTimed>()->time = 0.25f;
    effect->SetActive(false);
    mover->SetActive(true);

    SceneObject* uiCamObj = SceneObject::Create("UICamera");
    uiCamObj->transform()->setPosition({0, 0, -1000});
    Camera* uiCam = uiCamObj->AddBehaviour<Camera>();
    uiCam->orthographic = true;
    uiCam->orthographicSize = 5;
    uiCam->depth = 1;
    uiCam->clearFlags = CameraClearFlags::Depth;
    uiCam->cullingMask = 1 << 5;

    // Background: a full-screen gradient behind everything.
    Canvas* bgCanvas = Canvas::Create("BackgroundCanvas");
    bgCanvas->sortingOrder = -10;
    Ui bg{bgCanvas->rectTransform()};
    Image* bgImage = bg.Img(bg.Box("Background", nullptr, {0, 0}, {1, 1}), nullptr);

    // Effects, the pass sign, the final pedestal, the drop copy's holder.
    SceneObject* passObj = SceneObject::Create("PassMark");
    passObj->SetActive(false);
    SceneObject* good = SceneObject::Create("good", passObj->transform());
    Show(good, MeshBuilder::Box({0, 1.3f, 0}, {0.3f, 0.3f, 0.05f}), plus_);
    SceneObject* bad = SceneObject::Create("bad", passObj->transform());
    Show(bad, MeshBuilder::Box({0, 1.3f, 0}, {0.3f, 0.3f, 0.05f}), Mat("Bad", Color::red()));
    PassMark* pm = passObj->AddBehaviour<PassMark>();
    pm->good = good;
    pm->bad = bad;
    pm->colGood = Color::green();
    pm->colNormal = Color::white();
    pm->lineMat = line_;
    passObj->SetActive(true);

    SceneObject* final3d = SceneObject::Create("Final3dObject");
    Show(final3d, MeshBuilder::Box({0, -0.05f, 0}, {2.5f, 0.1f, 2.5f}), crown_);
    final3d->SetActive(false);
    SceneObject* testGlow = SceneObject::Create("TestGlow");
    Show(testGlow, MeshBuilder::Box({0, 0, 0}, {0.3f, 0.3f, 0.3f}), crownBox_);
    testGlow->SetActive(false);

    // Lane line template: local positions, drawn relative to the lane.
    SceneObject* lineT = SceneObject::Create("LaneLine");
    LineRenderer* lr = lineT->AddBehaviour<LineRenderer>();
    lr->useWorldSpace = false;
    lr->setWidth(0.04f);
    lr->setMaterial(line_);

    SceneObject* soundObj = SceneObject::Create("Sound");
    soundObj->SetActive(false);
    AudioSource* src = soundObj->AddBehaviour<AudioSource>();
    src->volume = 0.8f;
    SoundController* sound = soundObj->AddBehaviour<SoundController>();
    sound->audio = src;
    int id = 0;
    for (const std::string* n : {&SoundController::sCollision, &SoundController::sCut, &SoundController::sfall,
                                 &SoundController::sboxHit, &SoundController::sstar, &SoundController::sperfect,
                                 &SoundController::sperfectf, &SoundController::scrown, &SoundController::splus,
                                 &SoundController::sgate})
      sound->clips.push_back({id++, SoundSynth::Make(*n), *n});
    soundObj->SetActive(true);

    // The game controller, with the outline builder and the volume measure on the same object.
    SceneObject* gcObj = SceneObject::Create("GameController");
    gcObj->SetActive(false);
    gcObj->AddBehaviour<VolumeCalculation>();
    DrawLines* dl = gcObj->AddBehaviour<DrawLines>();
    dl->lr = lr;
    GameController* gc = gcObj->AddBehaviour<GameController>();
    gc->BackObjMat = back_;
    gc->mover = mover;
    gc->environment = environment;
    gc->Carrier = carrier_;
    gc->LaneParentObj = lane_;
    gc->MainObjPrefab = blockT_;
    gc->startObj = start;
    gc->rewardPrefab = rewardT_;
    gc->boxCrownPrefab = crownBoxT_;
    gc->mainObjParent = parent->transform();
    gc->dissolve = dissolve_;
    gc->passMark = pm;
    gc->TestGlowObj = testGlow;
    gc->final3dObject = final3d;

    BuildInterface(cam, bgImage, gc);

    // Swipe line and slice dispatch (after the interface: the swipe line takes its main camera).
    SceneObject* swipeObj = SceneObject::Create("ScreenLine");
    swipeObj->SetActive(false);
    LineRenderer* swipeLine = swipeObj->AddBehaviour<LineRenderer>();
    swipeLine->setWidth(0.05f);
    swipeLine->setMaterial(line_);
    ScreenLineRenderer* slr = swipeObj->AddBehaviour<ScreenLineRenderer>();
    slr->lr = swipeLine;
    slr->uicam = uiCam;
    slr->sliceEffecrt = effect;
    slr->sensitivity = 0.1f;
    slr->mask = 1 << kSwipeLayer;
    MouseSlice* ms = swipeObj->AddBehaviour<MouseSlice>();
    ms->plane = slicePlane;
    ms->ObjectContainer = parent->transform();  // a kept second piece rides on with the block
    ms->separation = 0;                         // the kept piece stays on the path's centre line
    ms->drawPlane = false;
    ms->lineRenderer = slr;
    swipeObj->SetActive(true);

    gcObj->SetActive(true);

    h_.game = gc;
    h_.mainCamera = cam;
    h_.uiCamera = uiCam;
    h_.mover = mover;
    h_.mainObjParent = parent->transform();
    h_.swipeSurface = surface;
    h_.slicePlane = slicePlane;
  }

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
    end->SetCurve("", "localPosition.z", AnimationCurve::Linear(0, 0, GameScene::kEndSeconds, GameScene::kEndRun));
    a->AddState("Idle", idle);
    a->AddState("End", end);
    a->AddTransition("Idle", "End").When("End");
    a->AddTransition("End", "Idle").When("Final", false);
  }

  void BuildCameraAnimator(Animator* a) {
    a->AddTrigger("CameraFallOff");
    auto fall = AnimationClip::Create("CameraFallOff");
    Vector3 o = GameScene::kCameraOffset;
    fall->SetCurve("", "localPosition.x", AnimationCurve::Constant(o.x));
    fall->SetCurve("", "localPosition.y", AnimationCurve::Linear(0, o.y, 1.2f, o.y + 3));
    fall->SetCurve("", "localPosition.z", AnimationCurve::Linear(0, o.z, 1.2f, o.z + GameScene::kEndRun * 0.6f));
    a->AddState("Idle");
    a->AddState("Fall", fall);
    a->AddTransition(Animator::kAnyState, "Fall").When("CameraFallOff");
  }

  void BuildInterface(Camera* cam, Image* bgImage, GameController* gc) {
    auto white = MakeSprite("white", Color::white());
    auto gray = MakeSprite("gray", Color::FromBytes(170, 170, 170), 1);
    auto green = MakeSprite("green", Color::FromBytes(90, 200, 110), 1);
    auto blue = MakeSprite("blue", Color::FromBytes(70, 140, 240), 1);
    auto finished = MakeSprite("finished", Color::FromBytes(90, 200, 110), 2);
    auto current = MakeSprite("current", Color::FromBytes(70, 140, 240), 2);
    auto notfinished = MakeSprite("notfinished", Color::FromBytes(170, 170, 170), 2);
    auto crownS = MakeSprite("crown", Color::FromBytes(255, 215, 0), 4);
    auto diamond = MakeSprite("diamond", Color::FromBytes(120, 220, 255), 2);
    auto star = MakeSprite("star", Color::FromBytes(255, 230, 80), 5);
    BuildUiTemplates(gray, green, blue, finished, current, notfinished, crownS);

    Canvas* canvas = Canvas::Create("Canvas");
    Ui u{canvas->rectTransform()};
    SceneObject* root = u.Box("UI", nullptr, {0, 0}, {1, 1})->sceneObject();
    root->SetActive(false);
    GradientControll* grad = root->AddBehaviour<GradientControll>();
    UImsgsAnimation* msgs = root->AddBehaviour<UImsgsAnimation>();
    UIController* ui = root->AddBehaviour<UIController>();
    LayoutRect* rootRect = LayoutRect::Of(root);

    grad->bgMain = bgImage;
    grad->colors = {{"sky", Color::FromBytes(120, 190, 255), Color::FromBytes(240, 250, 255)},
                    {"dusk", Color::FromBytes(250, 150, 120), Color::FromBytes(255, 230, 200)},
                    {"mint", Color::FromBytes(110, 220, 190), Color::FromBytes(230, 255, 245)},
                    {"violet", Color::FromBytes(170, 140, 240), Color::FromBytes(245, 235, 255)},
                    {"sand", Color::FromBytes(240, 200, 120), Color::FromBytes(255, 245, 220)}};
    grad->SetGradient(0, false);

    // Messages: four cut/pickup pictures, the notices, the crown flight.
    msgs->msgImages = {MakeSprite("msgPlus", Color::FromBytes(80, 220, 120), 3), MakeSprite("msgCrown", Color::FromBytes(255, 215, 0), 4),
                       MakeSprite("msgGood", Color::FromBytes(70, 140, 240), 2), MakeSprite("msgBad", Color::FromBytes(240, 90, 80), 1)};
    msgs->prefab = message_;
    msgs->anchor = u.At("MsgAnchor", rootRect, {0.5f, 0.5f}, {0, 300}, {10, 10});
    auto notice = [&](const std::string& name, const std::string& text, Color c) {
      LayoutRect* r = u.At(name, rootRect, {0.5f, 0.5f}, {0, 520}, {800, 160});
      u.Txt(r, text, 90, c);
      r->sceneObject()->AddBehaviour<DisableMeTimed>()->time = 1.2f;
      r->sceneObject()->SetActive(false);
      return r->sceneObject();
    };
    msgs->goPerfectCut = notice("PerfectCut", "PERFECT!", Color::FromBytes(255, 215, 0));
    msgs->goGoodCut = notice("GoodCut", "GOOD CUT", Color::FromBytes(70, 140, 240));
    msgs->goBadCut = notice("BadCut", "BAD CUT", Color::FromBytes(240, 90, 80));
    LayoutRect* crownParent = u.Box("CrownFlight", rootRect, {0, 0}, {1, 1});
    LayoutRect* crownImg = u.At("CrownImg", crownParent, {0.5f, 0.5f}, {0, 300}, {120, 120});
    u.Img(crownImg, crownS)->setEnabled(false);
    msgs->goCrownImg = crownImg->sceneObject();
    LayoutRect* testRect = u.At("TestRect", rootRect, {0.5f, 1}, {0, -120}, {80, 80});
    u.Img(testRect, crownS)->setEnabled(false);
    msgs->testRect = testRect;

    // In-game panel: gate strip, level map, weight display, diamonds.
    LayoutRect* ingame = u.Box("IngamePanel", rootRect, {0, 0}, {1, 1});
    LayoutRect* gates = u.At("Gates", ingame, {0.5f, 1}, {0, -170}, {900, 100});
    HorizontalLayoutGroup* hl = gates->sceneObject()->AddBehaviour<HorizontalLayoutGroup>();
    hl->spacing = 12;
    LayoutRect* lvlStart = u.At("lvlStart", gates, {0.5f, 0.5f}, {0, 0}, {40, 40});
    u.Img(lvlStart, blue);
    LayoutRect* lvlEnd = u.At("lvlEnd", gates, {0.5f, 0.5f}, {0, 0}, {40, 40});
    u.Img(lvlEnd, green);
    LayoutRect* levels = u.At("Levels", ingame, {0.5f, 1}, {0, -170}, {900, 130});
    levels->sceneObject()->AddBehaviour<HorizontalLayoutGroup>()->spacing = 40;
    LayoutRect* info = u.At("InfoText", ingame, {0.5f, 1}, {0, -300}, {700, 80});
    gc->InfoText = u.Txt(info, "", 48, Color::black());
    LayoutRect* diamonds = u.At("Diamonds", rootRect, {1, 1}, {-160, -70}, {240, 90});
    u.Img(u.At("DiamondIcon", diamonds, {0, 0.5f}, {-40, 0}, {70, 70}), diamond);
    Text* txtDiamonds = u.Txt(diamonds, "0", 56, Color::black());

    LayoutRect* startBtn = u.At("btn_start", rootRect, {0.5f, 0}, {0, 330}, {520, 180});
    Button* startB = u.Btn(startBtn, white, Color::FromBytes(90, 200, 110), "TAP TO PLAY");
    startB->onClick.AddListener(ui, &UIController::JustPlay);

    LayoutRect* sideAds = u.At("btnSideAds", rootRect, {0, 0.5f}, {110, 0}, {160, 160});
    Button* sideAdsB = u.Btn(sideAds, white, Color::FromBytes(255, 200, 90), "AD");
    AdManager* skip1 = sideAds->sceneObject()->AddBehaviour<AdManager>();
    skip1->videoName = AdManager::VideoName::skipVideo;
    skip1->mySurfacingId = Vars::videoSkipLevel;
    sideAdsB->onClick.AddListener(skip1, &AdManager::ShowRewardedVideo);
    LayoutRect* sideShop = u.At("btnSideShop", rootRect, {1, 0.5f}, {-110, 0}, {160, 160});
    u.Btn(sideShop, white, Color::FromBytes(200, 160, 255), "SHOP");

    // Collision panel: restart and a skip-level video.
    LayoutRect* collision = u.Box("PanelCollision", rootRect, {0, 0}, {1, 1});
    u.Img(collision, white, Color(0, 0, 0, 0.35f));
    u.Txt(u.At("FailText", collision, {0.5f, 0.5f}, {0, 300}, {900, 160}), "OOPS!", 110, Color::white());
    LayoutRect* restart = u.At("btn_restart", collision, {0.5f, 0.5f}, {0, -100}, {520, 180});
    Button* restartB = u.Btn(restart, white, Color::FromBytes(250, 140, 90), "RESTART");
    restartB->onClick.AddListener(ui, &UIController::StartGame);
    LayoutRect* skip = u.At("btn_skip", collision, {0.5f, 0.5f}, {0, -330}, {520, 160});
    Button* skipB = u.Btn(skip, white, Color::FromBytes(255, 200, 90), "SKIP LEVEL");
    AdManager* skip2 = skip->sceneObject()->AddBehaviour<AdManager>();
    skip2->videoName = AdManager::VideoName::skipVideo;
    skip2->mySurfacingId = Vars::videoSkipLevel;
    skipB->onClick.AddListener(skip2, &AdManager::ShowRewardedVideo);
    collision->sceneObject()->SetActive(false);

    LayoutRect* tutorial = u.Box("PanelTutorial", rootRect, {0, 0}, {1, 1});
    u.Txt(u.At("TutorialText", tutorial, {0.5f, 0.5f}, {0, -500}, {900, 200}), "SWIPE TO CUT", 90, Color::black());
    tutorial->sceneObject()->SetActive(false);

    LayoutRect* loading = u.Box("PanelLoading", rootRect, {0, 0}, {1, 1});
    u.Img(loading, white, Color::FromBytes(120, 190, 255));
    u.Txt(u.At("LoadingText", loading, {0.5f, 0.5f}, {0, 0}, {900, 200}), "CARVEMOOR", 120, Color::white());
    loading->sceneObject()->AddBehaviour<DisableMeTimed>()->time = 0.5f;

    // Result screen.
    SceneObject* result = u.Box("Result", rootRect, {0, 0}, {1, 1})->sceneObject();
    FinalSceneLogic* fsl = result->AddBehaviour<FinalSceneLogic>();
    LayoutRect* panel = u.Box("PanelFinal", LayoutRect::Of(result), {0, 0}, {1, 1});
    u.Img(panel, white, Color(1, 1, 1, 0.6f));
    fsl->PanelFinal = panel->sceneObject();
    LayoutRect* top = u.At("DiamondTop", panel, {0.5f, 1}, {0, -200}, {400, 100});
    fsl->txtDiamondTop = u.Txt(top, "0", 64, Color::black());
    LayoutRect* slash = u.At("DiamondSlash", panel, {0.5f, 0.5f}, {0, 420}, {400, 120});
    fsl->txtDiamondSlash = u.Txt(slash, "000", 90, Color::black());
    SceneObject* holder = SceneObject::Create("Main2DObjNull");
    holder->transform()->setPosition({0, -50, -200});  // far from the level: the copy keeps colliders
    fsl->Main2DObjNull = holder;
    LayoutRect* starR = u.At("Star", panel, {0.5f, 0.5f}, {260, 420}, {120, 120});
    u.Img(starR, star);
    fsl->objStar = starR->sceneObject();
    LayoutRect* mid = u.At("DiamondMid", panel, {0.5f, 0.5f}, {0, 0}, {10, 10});
    fsl->objDiamondMid = mid->sceneObject();
    fsl->objDiamondTop = diamonds->sceneObject();
    LayoutRect* flying = u.At("DiamondFinal", rootRect, {0.5f, 0.5f}, {0, 0}, {90, 90});
    u.Img(flying, diamond);
    flying->sceneObject()->SetActive(false);
    fsl->diamondFinal = flying;
    LayoutRect* meter = u.At("Meter", panel, {0.5f, 0.5f}, {-300, 0}, {80, 600});
    u.Img(meter, white, Color::FromBytes(220, 220, 220));
    LayoutRect* fillR = u.Box("Fill", meter, {0, 0}, {1, 1});
    Image* fill = u.Img(fillR, white, Color::FromBytes(90, 200, 110));
    fill->type = Image::Type::Filled;
    fill->fillAmount = 0;
    fsl->fillImg = fill;
    SceneObject* slider = SceneObject::Create("Slider", meter->transform());
    fsl->slider = slider->transform();
    LayoutRect* cont = u.At("btn_continue", panel, {0.5f, 0}, {0, 330}, {520, 180});
    Button* contB = u.Btn(cont, white, Color::FromBytes(90, 200, 110), "CONTINUE");
    contB->onClick.AddListener(fsl, &FinalSceneLogic::Continue);
    fsl->btnContineu = contB;
    cont->sceneObject()->SetActive(false);
    LayoutRect* dbl = u.At("btn_double", panel, {0.5f, 0}, {0, 560}, {520, 160});
    fsl->btnDouble = u.Btn(dbl, white, Color::FromBytes(255, 200, 90), "x2 DIAMONDS");
    AdManager* dblAd = dbl->sceneObject()->AddBehaviour<AdManager>();
    dblAd->videoName = AdManager::VideoName::doubleDiamonds;
    dblAd->mySurfacingId = Vars::videoDoubleDiamonds;
    fsl->btnDouble->onClick.AddListener(dblAd, &AdManager::ShowRewardedVideo);
    // Shown once the meter has filled, so a doubled bonus is never shown undoubled.
    dbl->sceneObject()->SetActive(false);
    fsl->uiAnim = msgs;
    LayoutRect* finalSlash = u.At("FinalSlash", panel, {0.5f, 0.5f}, {0, 300}, {600, 80});
    u.Txt(finalSlash, "BONUS", 56, Color::black());
    finalSlash->sceneObject()->SetActive(false);
    msgs->finalSlash = finalSlash->sceneObject();
    LayoutRect* finalAd = u.At("FinalAd", panel, {0.5f, 0}, {0, 700}, {600, 80});
    u.Txt(finalAd, "WATCH TO DOUBLE", 48, Color::black());
    finalAd->sceneObject()->SetActive(false);
    msgs->finalAd = finalAd->sceneObject();

    ui->fsl = fsl;
    ui->btn_start = startBtn->sceneObject();
    ui->btn_continue = cont->sceneObject();
    ui->lvlPrefab = levelIcon_;
    ui->gatePrefab = gateIcon_;
    ui->lvlStart = lvlStart->sceneObject();
    ui->lvlEnd = lvlEnd->sceneObject();
    ui->ingamePanel = ingame->sceneObject();
    ui->panelCollision = collision->sceneObject();
    ui->panelTutorial = tutorial->sceneObject();
    ui->panelLoading = loading->sceneObject();
    ui->btnSideAds = sideAds->sceneObject();
    ui->btnSideShop = sideShop->sceneObject();
    ui->mainCamera = cam;
    ui->txtDiamonds = txtDiamonds;
    ui->gatesParent = gates->transform();
    ui->levelParent = levels->transform();
    root->SetActive(true);

    h_.ui = ui;
    h_.result = fsl;
    h_.startButton = startB;
    h_.restartButton = restartB;
    h_.continueButton = contB;
    h_.tutorialPanel = tutorial->sceneObject();
  }
};

}  // namespace

GameScene::Handles GameScene::Build(Engine& engine) { return Builder(engine).Build(); }

std::vector<std::string> GameScene::GateNames() {
  std::vector<std::string> names;
  for (const auto& s : HoleShapes::All()) names.push_back(s.name);
  return names;
}

}  // namespace cm
