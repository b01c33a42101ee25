// UiScene: a headless engine with the game's own interface (InterfaceLayout), sound table and
// main camera, and a real game controller whose level table is a handful of empty lines. Local
// services are installed for the test's lifetime so their records start empty.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/GameScene.h"
#include "content/InterfaceLayout.h"
#include "content/SoundTable.h"
#include "game/GameController.h"
#include "game/Progress.h"
#include "game/Vars.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalAppEventsService.h"
#include "platform/services/LocalAttributionService.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "ui/FinalSceneLogic.h"
#include "ui/GradientControll.h"
#include "ui/PassMark.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"
#include "ui/UIgatePrefab.h"
#include "ui/UImsgsAnimation.h"

namespace cmtest {

using namespace cm;

// Sets up a whole interface scene for each test, then hands out the pointers and helpers for
// driving it frame by frame. SetUp resets static state first, then makes the camera and sound, the
// game controller and finally the interface, whose build takes both the camera and the controller.
// Tests advance time with Run and read the outcome through the fixture's pointers. SpriteName
// supports such checks by returning "none" for a null image or one without a sprite, so a
// comparison fails instead of dereferencing null.
inline std::string SpriteName(const Image* img) { return img && img->sprite ? img->sprite->name : "none"; }

class UiScene : public testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;
  static constexpr int kLevels = 10;

  void SetUp() override {
    // These values are static and outlive a fixture, so without the resets one test's progress,
    // gate or score would carry over into the next.
    Vars::ResetToDefaults();
    Progress::ResetToDefaults();
    SingleInstanceRegistry::ResetAll();
    GameController::gate = 0;
    GameController::TotalScore = 0;
    // A fixed seed gives each test the same random sequence.
    Random::InitState(7);
    Log::SetEcho(false);

    mainObjTemplate = engine.templates().Create("Block");
    camera = GameScene::BuildMainCamera(nullptr);
    camera->transform()->setPosition({1, 5, -10});
    cameraAnimator = camera->sceneObject()->GetBehaviour<Animator>();
    sound = SoundTable::Build();
    source = sound->audio.get();
    BuildGame();
    BuildInterface();
  }
  // The echo setting also outlives the fixture, so it is turned back on for tests that run
  // afterwards.
  void TearDown() override { Log::SetEcho(true); }

  /// Runs frames of kDt for about `seconds`.
  void Run(float seconds, float dt = kDt) {
    // Adding 0.5 rounds to the nearest frame: 0.5 s at 1/60 gives 30 frames even if the quotient
    // lands just under 30. A span shorter than half a frame runs none.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }

  LayoutRect* Ui(const std::string& name, LayoutRect* parent) { return LayoutRect::Create(name, parent); }
  SceneObject* Panel(const std::string& name, bool active = true) {
    // Needs canvas, which is null until BuildInterface has run.
    SceneObject* o = Ui(name, canvas)->sceneObject();
    o->SetShown(active);
    return o;
  }
  /// Game objects (not the start and end markers) under the gate strip's parent, in order.
  std::vector<UIgatePrefab*> StripIcons() const {
    std::vector<UIgatePrefab*> r;
    // An object marked for destruction can still be listed as a child, so it is skipped to count
    // only icons that will remain.
    for (Transform* c : ui->gatesParent->children())
      if (auto* g = c->sceneObject()->GetBehaviour<UIgatePrefab>())
        if (!c->sceneObject()->destroyPending()) r.push_back(g);
    return r;
  }
  /// Gives the game controller `n` gate objects.
  void SetGates(int n) {
    // Clearing first makes the list hold exactly n gates, named gate0 to gate(n-1), however often
    // this is called; 0 leaves it empty.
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

  // Members are destroyed in reverse order, so the engine outlives the services and scopes
  // declared below it.
  Engine engine;
  LocalAppEventsService events;
  // Each scope points at the service declared just before it; keep that order so the service
  // exists before its scope and is destroyed after it.
  AppEventsService::Scope eventsScope{&events};
  LocalAdService ads;
  AdService::Scope adsScope{&ads};
  LocalAttributionService attribution;
  AttributionService::Scope attributionScope{&attribution};

  LayoutRect* canvas = nullptr;
  SceneObject* mainObjTemplate = nullptr;

  Camera* camera = nullptr;
  Animator* cameraAnimator = nullptr;
  SoundController* sound = nullptr;
  AudioPlayer* source = nullptr;
  GameController* game = nullptr;
  UIController* ui = nullptr;
  FinalSceneLogic* fsl = nullptr;
  UImsgsAnimation* msgs = nullptr;
  GradientControll* grad = nullptr;
  LayoutRect* lvlStart = nullptr;
  LayoutRect* lvlEnd = nullptr;

 private:
  void BuildGame() {
    SceneObject* o = SceneObject::Create("GameController");
    // Kept hidden until the controller is disabled and its fields are set, so that showing the
    // object does not start it.
    o->SetShown(false);
    game = o->AddBehaviour<GameController>();
    game->setEnabled(false);  // set up, never started: tests drive it
    game->MainObjPrefab = mainObjTemplate;
    game->final3dObject = SceneObject::Create("final3d");
    o->SetShown(true);
    Vars::customdata = true;
    // Level keys run from 0, so with kLevels at 10 the last one is 9, matching the table filled
    // below.
    Vars::MaxLevel = kLevels - 1;
    GameController::loadCustomData = [] {
      auto table = std::make_shared<GameController::LevelTable>();
      for (int i = 0; i < kLevels; ++i) (*table)[i] = "";
      return table;
    };
  }

  void BuildInterface() {
    const InterfaceLayout::Handles h =
        InterfaceLayout::Build(engine.templates(), camera, InterfaceLayout::Background(), game);
    ui = h.ui;
    fsl = h.result;
    msgs = h.messages;
    grad = h.gradient;
    // The handles are not used for the canvas; it is found as the parent of the UI controller's
    // object.
    canvas = LayoutRect::Of(ui->transform()->parent()->sceneObject());
    lvlStart = LayoutRect::Of(ui->lvlStart);
    lvlEnd = LayoutRect::Of(ui->lvlEnd);
    menu = h.menu;
  }

 protected:
  MenuPanels::Handles menu;  ///< the settings, the shop and the gift
};

}  // namespace cmtest
