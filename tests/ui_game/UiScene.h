// UiScene: a headless engine with a small hand-built interface, the way the game's scene wires
// it: the interface root (UIController, GradientControll, UImsgsAnimation), its panels and
// buttons, the level and gate icon templates, the result screen, the sound table, the main camera
// and a real game controller whose level table is a handful of empty lines. Local services are
// installed for the test's lifetime so their records start empty.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/GameController.h"
#include "game/Vars.h"
#include "platform/Animator.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/LayoutRect.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Texture2D.h"
#include "platform/Time.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalAppEventsService.h"
#include "platform/services/LocalAttributionService.h"
#include "ui/DestroyMeTimed.h"
#include "ui/FinalSceneLogic.h"
#include "ui/GradientControll.h"
#include "ui/PassMark.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"
#include "ui/UIgatePrefab.h"
#include "ui/UIlevelPrefab.h"
#include "ui/UImsgsAnimation.h"

namespace cmtest {

using namespace cm;

// Builds a complete small interface before each test and gives tests the means to advance time and
// inspect the result. SetUp first clears static state left by the previous test, then builds the
// canvas, templates, camera, sound, game and interface in that order, because the interface step
// uses pointers stored by the earlier ones. The sound, game and interface roots stay inactive
// while their fields are filled and are switched on last. Tests then change fields directly, run
// frames and read the scene through the counting helpers.
inline std::shared_ptr<Sprite> NamedSprite(const std::string& name) {
  auto s = Sprite::Create(Texture2D::Create(4, 4));
  s->name = name;
  return s;
}

inline std::string SpriteName(const Image* img) { return img && img->sprite ? img->sprite->name : "none"; }

// The test framework creates a new fixture for each test, so members start fresh while statics do
// not. A derived fixture that overrides SetUp must call this one first, since the pointers below
// are null until then.
class UiScene : public testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  // Levels are keyed 0 to 9, so the highest level number is kLevels - 1.
  static constexpr int kLevels = 10;

  void SetUp() override {
    // These values are static and survive from test to test; without the resets, a controller
    // pointer could still refer to an object of the previous engine.
    Vars::ResetToDefaults();
    GameController::gc = nullptr;
    GameController::gate = 0;
    GameController::TotalScore = 0;
    UIController::uic = nullptr;
    SoundController::sc = nullptr;
    // A fixed seed gives every test the same random sequence.
    Random::InitState(7);
    Log::SetEcho(false);

    // Has to come first: Panel and most of the interface pieces are parented to this canvas.
    canvas = Canvas::Create("Canvas")->rectTransform();
    BuildTemplates();
    BuildCamera();
    BuildSound();
    BuildGame();
    BuildInterface();
  }
  void TearDown() override { Log::SetEcho(true); }

  /// Runs frames of kDt for about `seconds`.
  void Run(float seconds, float dt = kDt) {
    // Adding 0.5 before the cut rounds to the nearest frame: 0.81 s is 48.6 frames and runs 49,
    // while 0.005 s is 0.3 and runs none.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }

  LayoutRect* Ui(const std::string& name, LayoutRect* parent) { return LayoutRect::Create(name, parent); }
  SceneObject* Panel(const std::string& name, bool active = true) {
    SceneObject* o = Ui(name, canvas)->sceneObject();
    // The object is made first and switched afterwards, so even a hidden panel exists and can be
    // wired up.
    o->SetActive(active);
    return o;
  }
  /// Game objects (not the start and end markers) under the gate strip's parent, in order.
  std::vector<UIgatePrefab*> StripIcons() const {
    std::vector<UIgatePrefab*> r;
    for (Transform* c : ui->gatesParent->children())
      if (auto* g = c->sceneObject()->GetBehaviour<UIgatePrefab>())
        if (!c->sceneObject()->destroyPending()) r.push_back(g);
    return r;
  }
  /// Gives the game controller `n` gate objects.
  void SetGates(int n) {
    // Clearing first makes n the total, not an addition, when a test calls this more than once.
    game->Portals.clear();
    for (int i = 0; i < n; ++i) game->Portals.emplace_back(SceneObject::Create("gate" + std::to_string(i)));
  }
  /// Floating messages alive under the anchor.
  int FloatingMessages() const {
    int n = 0;
    for (Transform* c : msgs->anchor->transform()->children())
      if (!c->sceneObject()->destroyPending()) ++n;
    return n;
  }

  // Members are built in this order and destroyed in reverse, so the engine exists before the
  // sprites and services and outlasts them.
  Engine engine;
  LocalAppEventsService events;
  // Each scope follows the service it points to, so it ends before that service is destroyed.
  AppEventsService::Scope eventsScope{&events};
  LocalAdService ads;
  AdService::Scope adsScope{&ads};
  LocalAttributionService attribution;
  AttributionService::Scope attributionScope{&attribution};

  // The raw pointers from here on are filled by the Build methods and do not own their objects;
  // the sprites are shared and kept alive here too.
  LayoutRect* canvas = nullptr;
  std::shared_ptr<Sprite> gray = NamedSprite("gray"), green = NamedSprite("green"), blue = NamedSprite("blue");
  std::shared_ptr<Sprite> finished = NamedSprite("finished"), current = NamedSprite("current"),
                          notfinished = NamedSprite("notfinished");
  // The position in this list is the message image's index, so msgSprites[2] is named msg2;
  // reordering would change what the tests read.
  std::vector<std::shared_ptr<Sprite>> msgSprites{NamedSprite("msg0"), NamedSprite("msg1"), NamedSprite("msg2"),
                                                  NamedSprite("msg3")};
  SceneObject* levelIconTemplate = nullptr;
  SceneObject* gateIconTemplate = nullptr;
  SceneObject* messageTemplate = nullptr;
  SceneObject* mainObjTemplate = nullptr;

  Camera* camera = nullptr;
  Animator* cameraAnimator = nullptr;
  SoundController* sound = nullptr;
  AudioSource* source = nullptr;
  GameController* game = nullptr;
  UIController* ui = nullptr;
  FinalSceneLogic* fsl = nullptr;
  UImsgsAnimation* msgs = nullptr;
  GradientControll* grad = nullptr;
  LayoutRect* lvlStart = nullptr;
  LayoutRect* lvlEnd = nullptr;

 private:
  // The icon fields refer to children of the same template, so each child has to be created before
  // it is assigned.
  void BuildTemplates() {
    TemplateStore& t = engine.templates();
    levelIconTemplate = t.Create("LevelIcon");
    LayoutRect::Of(levelIconTemplate);
    auto* face = levelIconTemplate->AddBehaviour<Image>();
    auto* level = levelIconTemplate->AddBehaviour<UIlevelPrefab>();
    SceneObject* number = t.Create("txt", levelIconTemplate->transform());
    SceneObject* present = t.Create("present", levelIconTemplate->transform());
    level->gray = gray;
    level->green = green;
    level->blue = blue;
    level->img = face;
    level->txt = number->AddBehaviour<Text>();
    level->present = present;

    gateIconTemplate = t.Create("GateIcon");
    LayoutRect::Of(gateIconTemplate);
    auto* gateFace = gateIconTemplate->AddBehaviour<Image>();
    auto* gateIcon = gateIconTemplate->AddBehaviour<UIgatePrefab>();
    SceneObject* crown = t.Create("crown", gateIconTemplate->transform());
    LayoutRect::Of(crown);
    crown->AddBehaviour<Image>();
    // Unlike the crown beside it, this object carries no image; only whether it is shown can be
    // checked.
    SceneObject* collected = t.Create("crownCollected", gateIconTemplate->transform());
    gateIcon->finished = finished;
    gateIcon->current = current;
    gateIcon->notfinished = notfinished;
    gateIcon->img = gateFace;
    gateIcon->crown = crown;
    gateIcon->crownCollected = collected;

    messageTemplate = t.Create("Message");
    LayoutRect::Of(messageTemplate);
    SceneObject* picture = t.Create("picture", messageTemplate->transform());
    LayoutRect::Of(picture);
    picture->AddBehaviour<Image>();
    // The 9 is deliberately unlike the 2: a message that kept the template's time would still be
    // counted by FloatingMessages after two seconds.
    messageTemplate->AddBehaviour<DestroyMeTimed>()->time = 9;  // the message sets 2

    mainObjTemplate = t.Create("Block");
  }

  void BuildCamera() {
    SceneObject* o = SceneObject::Create("Main Camera");
    o->tag = "MainCamera";
    // No coordinate is zero and all three differ, so a camera that was moved and not put back is
    // easy to tell.
    o->transform()->setPosition({1, 5, -10});
    camera = o->AddBehaviour<Camera>();
    cameraAnimator = o->AddBehaviour<Animator>();
  }

  void BuildSound() {
    SceneObject* o = SceneObject::Create("Sound");
    // Inactive until the source and the clips are in place, so nothing that runs on activation
    // finds an empty table.
    o->SetActive(false);
    source = o->AddBehaviour<AudioSource>();
    sound = o->AddBehaviour<SoundController>();
    sound->audio = source;
    int id = 0;
    // The ids follow this order, from 0 for sCollision to 9 for sgate. The list holds pointers to
    // the controller's own static names, so the keys match those names exactly.
    for (const std::string* n : {&SoundController::sCollision, &SoundController::sCut, &SoundController::sfall,
                                 &SoundController::sboxHit, &SoundController::sstar, &SoundController::sperfect,
                                 &SoundController::sperfectf, &SoundController::scrown, &SoundController::splus,
                                 &SoundController::sgate}) {
      sound->clips.push_back({id++, AudioClip::Create(*n, 1, 8000, std::vector<float>(80, 0.1f)), *n});
    }
    o->SetActive(true);
  }

  void BuildGame() {
    SceneObject* o = SceneObject::Create("GameController");
    o->SetActive(false);
    game = o->AddBehaviour<GameController>();
    // Must come before the object is activated below; otherwise activation would bring the
    // controller to life with it.
    game->setEnabled(false);  // set up, never started: tests drive it
    game->MainObjPrefab = mainObjTemplate;
    game->final3dObject = SceneObject::Create("final3d");
    o->SetActive(true);
    Vars::customdata = true;
    // The last valid key of the table built below: with 10 levels this is 9.
    Vars::MaxLevel = kLevels - 1;
    // The loader is static and stays set after the test, so it captures nothing from the fixture.
    // Each call returns a new table with keys 0 to 9, each holding an empty line.
    GameController::loadCustomData = [] {
      auto table = std::make_shared<GameController::LevelTable>();
      for (int i = 0; i < kLevels; ++i) (*table)[i] = "";
      return table;
    };
  }

  void BuildInterface() {
    SceneObject* root = Ui("UI", canvas)->sceneObject();
    // The three behaviours on this root refer to objects made further down, so it stays inactive
    // until the last line of the method.
    root->SetActive(false);
    grad = root->AddBehaviour<GradientControll>();
    msgs = root->AddBehaviour<UImsgsAnimation>();
    ui = root->AddBehaviour<UIController>();

    grad->bgMain = Ui("background", canvas)->sceneObject()->AddBehaviour<Image>();
    grad->colors = {{"red-blue", Color::red(), Color::blue()},
                    {"green-black", Color::green(), Color::black()},
                    {"white-gray", Color::white(), Color::gray()}};

    msgs->msgImages = msgSprites;
    msgs->prefab = messageTemplate;
    msgs->anchor = Ui("anchor", canvas);
    msgs->goPerfectCut = Panel("perfect");
    msgs->goGoodCut = Panel("good");
    msgs->goBadCut = Panel("bad");
    msgs->finalSlash = Panel("finalSlash", false);
    msgs->finalAd = Panel("finalAd", false);
    LayoutRect* crownParent = Ui("crownParent", canvas);
    LayoutRect* crownImg = Ui("crownImg", crownParent);
    // Only the image is disabled here; its object stays active, so tests must look at the
    // behaviour's state and not at the object's.
    crownImg->sceneObject()->AddBehaviour<Image>()->setEnabled(false);
    msgs->goCrownImg = crownImg->sceneObject();
    LayoutRect* testRect = Ui("testRect", canvas);
    testRect->sceneObject()->AddBehaviour<Image>()->setEnabled(false);
    msgs->testRect = testRect;

    // Placed under the canvas and not under the inactive root, so this object is already active
    // while its fields are filled. They are complete before any frame runs.
    SceneObject* result = Ui("Result", canvas)->sceneObject();
    fsl = result->AddBehaviour<FinalSceneLogic>();
    fsl->PanelFinal = Panel("PanelFinal");
    fsl->txtDiamondTop = Ui("top", canvas)->sceneObject()->AddBehaviour<Text>();
    fsl->txtDiamondSlash = Ui("slash", canvas)->sceneObject()->AddBehaviour<Text>();
    fsl->Main2DObjNull = Panel("Main2DObjNull");
    fsl->objStar = Panel("star", false);
    fsl->objDiamondMid = Panel("diamondMid");
    fsl->objDiamondMid->transform()->setPosition({0, 0, 0});
    fsl->objDiamondTop = Panel("diamondTop");
    // Lies 4 units right of and 8 above the middle object, so a flight between the two changes
    // both coordinates.
    fsl->objDiamondTop->transform()->setPosition({4, 8, 0});
    fsl->diamondFinal = Ui("diamondFinal", canvas);
    fsl->diamondFinal->sceneObject()->SetActive(false);
    fsl->slider = Ui("slider", canvas)->transform();
    // The x of 3 shows whether code that moves the slider along y leaves x alone.
    fsl->slider->setLocalPosition({3, 0, 0});
    Image* fill = Ui("fill", canvas)->sceneObject()->AddBehaviour<Image>();
    // fillAmount only affects what is drawn for an image of the filled type.
    fill->type = Image::Type::Filled;
    fsl->fillImg = fill;
    fsl->btnContineu = Ui("continue", canvas)->sceneObject()->AddBehaviour<Button>();
    // Invoking this button's click runs Continue. The double button gets no listener here, so a
    // test calls its handler directly.
    fsl->btnContineu->onClick.AddListener(fsl, &FinalSceneLogic::Continue);
    fsl->btnDouble = Ui("double", canvas)->sceneObject()->AddBehaviour<Button>();
    fsl->uiAnim = msgs;

    ui->fsl = fsl;
    ui->btn_start = Panel("btn_start");
    ui->btn_continue = Panel("btn_continue", false);
    ui->lvlPrefab = levelIconTemplate;
    ui->gatePrefab = gateIconTemplate;
    ui->ingamePanel = Panel("ingame", false);
    ui->panelCollision = Panel("collision", false);
    // The tutorial starts shown, while the in-game, collision and loading panels around it start
    // hidden.
    ui->panelTutorial = Panel("tutorial");
    ui->panelLoading = Panel("loading", false);
    ui->btnSideAds = Panel("sideAds", false);
    ui->btnSideShop = Panel("sideShop", false);
    ui->mainCamera = camera;
    ui->txtDiamonds = Ui("diamonds", canvas)->sceneObject()->AddBehaviour<Text>();
    // The two markers become the first children of the strip; having no UIgatePrefab, they are
    // passed over by StripIcons.
    LayoutRect* gates = Ui("gates", canvas);
    lvlStart = Ui("lvlStart", gates);
    lvlEnd = Ui("lvlEnd", gates);
    ui->lvlStart = lvlStart->sceneObject();
    ui->lvlEnd = lvlEnd->sceneObject();
    ui->gatesParent = gates->transform();
    ui->levelParent = Ui("levels", canvas)->transform();
    // Comes last, when the controllers, panels and templates are all connected, so activation sees
    // a finished interface.
    root->SetActive(true);
  }
};

}  // namespace cmtest
