// GameUi: the interface the game controller calls into, wired as the scene wires it, for a
// GameWorld: the interface root (UIController, GradientControll, UImsgsAnimation) with its
// panels, level and gate icon templates, the result screen, the gate sign, the sound table and
// the main camera with its animator. Build it right after the GameWorld, before the first frame.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "GameWorld.h"
#include "platform/AudioClip.h"
#include "platform/AudioSource.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/LayoutRect.h"
#include "platform/Sprite.h"
#include "platform/Texture2D.h"
#include "ui/DestroyMeTimed.h"
#include "ui/FinalSceneLogic.h"
#include "ui/GradientControll.h"
#include "ui/PassMark.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"
#include "ui/UIgatePrefab.h"
#include "ui/UIlevelPrefab.h"
#include "ui/UImsgsAnimation.h"

namespace cm::test {

class GameUi {
 public:
  UIController* ui = nullptr;
  UImsgsAnimation* msgs = nullptr;
  GradientControll* grad = nullptr;
  FinalSceneLogic* fsl = nullptr;
  Camera* camera = nullptr;
  Animator* cameraAnimator = nullptr;
  AudioSource* source = nullptr;
  PassMark* passMark = nullptr;

  explicit GameUi(GameWorld& w) : w_(w) {
    UIController::uic = nullptr;
    SoundController::sc = nullptr;
    canvas_ = Canvas::Create("Canvas")->rectTransform();
    BuildTemplates();
    BuildCamera();
    BuildSound();
    BuildInterface();
    BuildPassMark();
  }
  ~GameUi() {
    UIController::uic = nullptr;
    SoundController::sc = nullptr;
    PassMark::goodS = nullptr;
    PassMark::badS = nullptr;
    PassMark::lineMatS = nullptr;
  }

  /// The name of the last clip played.
  std::string LastSound() const { return source->lastPlayed() ? source->lastPlayed()->name() : ""; }

 private:
  static std::shared_ptr<Sprite> NamedSprite(const std::string& name) {
    auto s = Sprite::Create(Texture2D::Create(4, 4));
    s->name = name;
    return s;
  }
  LayoutRect* Ui(const std::string& name, LayoutRect* parent) { return LayoutRect::Create(name, parent); }
  SceneObject* Panel(const std::string& name, bool active = true) {
    SceneObject* o = Ui(name, canvas_)->sceneObject();
    o->SetActive(active);
    return o;
  }

  void BuildTemplates() {
    TemplateStore& t = w_.engine.templates();
    levelIcon_ = t.Create("LevelIcon");
    LayoutRect::Of(levelIcon_);
    auto* level = levelIcon_->AddBehaviour<UIlevelPrefab>();
    level->gray = level->green = level->blue = NamedSprite("level");
    level->img = levelIcon_->AddBehaviour<Image>();
    level->txt = t.Create("txt", levelIcon_->transform())->AddBehaviour<Text>();
    level->present = t.Create("present", levelIcon_->transform());

    gateIcon_ = t.Create("GateIcon");
    LayoutRect::Of(gateIcon_);
    auto* gate = gateIcon_->AddBehaviour<UIgatePrefab>();
    gate->finished = gate->current = gate->notfinished = NamedSprite("gate");
    gate->img = gateIcon_->AddBehaviour<Image>();
    SceneObject* crown = t.Create("crown", gateIcon_->transform());
    LayoutRect::Of(crown);
    crown->AddBehaviour<Image>();
    gate->crown = crown;
    gate->crownCollected = t.Create("crownCollected", gateIcon_->transform());

    message_ = t.Create("Message");
    LayoutRect::Of(message_);
    LayoutRect::Of(t.Create("picture", message_->transform()))->sceneObject()->AddBehaviour<Image>();
    message_->AddBehaviour<DestroyMeTimed>();
  }

  void BuildCamera() {
    SceneObject* o = SceneObject::Create("Main Camera");
    o->tag = "MainCamera";
    camera = o->AddBehaviour<Camera>();
    cameraAnimator = o->AddBehaviour<Animator>();
    cameraAnimator->AddTrigger("CameraFallOff");
  }

  void BuildSound() {
    SceneObject* o = SceneObject::Create("Sound");
    o->SetActive(false);
    source = o->AddBehaviour<AudioSource>();
    SoundController* sound = o->AddBehaviour<SoundController>();
    sound->audio = source;
    int id = 0;
    for (const std::string* n : {&SoundController::sCollision, &SoundController::sCut, &SoundController::sfall,
                                 &SoundController::sboxHit, &SoundController::sstar, &SoundController::sperfect,
                                 &SoundController::sperfectf, &SoundController::scrown, &SoundController::splus,
                                 &SoundController::sgate})
      sound->clips.push_back({id++, AudioClip::Create(*n, 1, 8000, std::vector<float>(80, 0.1f)), *n});
    o->SetActive(true);
  }

  void BuildInterface() {
    SceneObject* root = Ui("UI", canvas_)->sceneObject();
    root->SetActive(false);
    grad = root->AddBehaviour<GradientControll>();
    msgs = root->AddBehaviour<UImsgsAnimation>();
    ui = root->AddBehaviour<UIController>();

    grad->bgMain = Ui("background", canvas_)->sceneObject()->AddBehaviour<Image>();
    for (int i = 0; i < 6; ++i) grad->colors.push_back({"g" + std::to_string(i), Color::red(), Color::blue()});

    msgs->msgImages = {NamedSprite("m0"), NamedSprite("m1"), NamedSprite("m2"), NamedSprite("m3")};
    msgs->prefab = message_;
    msgs->anchor = Ui("anchor", canvas_);
    msgs->goPerfectCut = Panel("perfect");
    msgs->goGoodCut = Panel("good");
    msgs->goBadCut = Panel("bad");
    msgs->finalSlash = Panel("finalSlash", false);
    msgs->finalAd = Panel("finalAd", false);
    LayoutRect* crownImg = Ui("crownImg", Ui("crownParent", canvas_));
    crownImg->sceneObject()->AddBehaviour<Image>()->setEnabled(false);
    msgs->goCrownImg = crownImg->sceneObject();
    LayoutRect* testRect = Ui("testRect", canvas_);
    testRect->sceneObject()->AddBehaviour<Image>()->setEnabled(false);
    msgs->testRect = testRect;

    fsl = Ui("Result", canvas_)->sceneObject()->AddBehaviour<FinalSceneLogic>();
    fsl->PanelFinal = Panel("PanelFinal");
    fsl->txtDiamondTop = Ui("top", canvas_)->sceneObject()->AddBehaviour<Text>();
    fsl->txtDiamondSlash = Ui("slash", canvas_)->sceneObject()->AddBehaviour<Text>();
    fsl->Main2DObjNull = Panel("Main2DObjNull");
    fsl->objStar = Panel("star", false);
    fsl->objDiamondMid = Panel("diamondMid");
    fsl->objDiamondTop = Panel("diamondTop");
    fsl->diamondFinal = Ui("diamondFinal", canvas_);
    fsl->diamondFinal->sceneObject()->SetActive(false);
    fsl->slider = Ui("slider", canvas_)->transform();
    Image* fill = Ui("fill", canvas_)->sceneObject()->AddBehaviour<Image>();
    fill->type = Image::Type::Filled;
    fsl->fillImg = fill;
    fsl->btnContineu = Ui("continue", canvas_)->sceneObject()->AddBehaviour<Button>();
    fsl->btnDouble = Ui("double", canvas_)->sceneObject()->AddBehaviour<Button>();
    fsl->uiAnim = msgs;

    ui->fsl = fsl;
    ui->btn_start = Panel("btn_start", false);
    ui->btn_continue = Panel("btn_continue", false);
    ui->lvlPrefab = levelIcon_;
    ui->gatePrefab = gateIcon_;
    ui->ingamePanel = Panel("ingame", false);
    ui->panelCollision = Panel("collision", false);
    ui->panelTutorial = Panel("tutorial");
    ui->panelLoading = Panel("loading", false);
    ui->btnSideAds = Panel("sideAds", false);
    ui->btnSideShop = Panel("sideShop", false);
    ui->mainCamera = camera;
    ui->txtDiamonds = Ui("diamonds", canvas_)->sceneObject()->AddBehaviour<Text>();
    LayoutRect* gates = Ui("gates", canvas_);
    ui->lvlStart = Ui("lvlStart", gates)->sceneObject();
    ui->lvlEnd = Ui("lvlEnd", gates)->sceneObject();
    ui->gatesParent = gates->transform();
    ui->levelParent = Ui("levels", canvas_)->transform();
    root->SetActive(true);
  }

  void BuildPassMark() {
    SceneObject* o = SceneObject::Create("PassMark");
    o->SetActive(false);
    passMark = o->AddBehaviour<PassMark>();
    passMark->good = SceneObject::Create("good", o->transform());
    passMark->bad = SceneObject::Create("bad", o->transform());
    passMark->lineMat = std::make_shared<Material>("Line");
    o->SetActive(true);
    w_.gc->passMark = passMark;
  }

  GameWorld& w_;
  LayoutRect* canvas_ = nullptr;
  SceneObject* levelIcon_ = nullptr;
  SceneObject* gateIcon_ = nullptr;
  SceneObject* message_ = nullptr;
};

}  // namespace cm::test
