#include "content/InterfaceLayout.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/CodeSprites.h"
#include "content/HandSprite.h"
#include "content/TutorialSwipe.h"
#include "content/UiKit.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/HorizontalLayoutGroup.h"
#include "platform/Image.h"
#include "platform/LayoutRect.h"
#include "platform/SceneObject.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "services/AdManager.h"
#include "ui/DestroyMeTimed.h"
#include "ui/DisableMeTimed.h"
#include "ui/FinalSceneLogic.h"
#include "ui/GradientControll.h"
#include "ui/TutorialHand.h"
#include "ui/UIController.h"
#include "ui/UIgatePrefab.h"
#include "ui/UIlevelPrefab.h"
#include "ui/UImsgsAnimation.h"

namespace cm {

namespace {

using SpriteRef = std::shared_ptr<Sprite>;

constexpr float kMeterWidth = 80, kMeterHeight = 600;
constexpr Color kMarkerColour{0.15f, 0.15f, 0.3f, 1.0f};

// The layout in progress: what one panel makes and a later one wires.
class Layout {
 public:
  Layout(TemplateStore& t, GameController* game) : t_(t), game_(game) {}

  InterfaceLayout::Handles Build(Camera* mainCamera, Image* background) {
    IconTemplates();
    MessageTemplate();
    Root();
    Gradients(background);
    Messages();
    IngamePanel();
    Diamonds();
    MenuButtons();
    CollisionPanel();
    TutorialPanel();
    LoadingPanel();
    ResultScreen();
    ui_->mainCamera = mainCamera;
    root_->SetActive(true);
    return h_;
  }

 private:
  TemplateStore& t_;
  GameController* game_;
  InterfaceLayout::Handles h_;
  UiKit u_{nullptr};
  SceneObject* root_ = nullptr;
  LayoutRect* rootRect_ = nullptr;
  UIController* ui_ = nullptr;
  UImsgsAnimation* msgs_ = nullptr;
  LayoutRect* diamonds_ = nullptr;
  SceneObject* levelIcon_ = nullptr;
  SceneObject* gateIcon_ = nullptr;
  SceneObject* message_ = nullptr;

  SpriteRef white_ = CodeSprites::Make("white", Color::white());
  SpriteRef gray_ = CodeSprites::Make("gray", Color::FromBytes(170, 170, 170), CodeSprites::kDisc);
  SpriteRef green_ = CodeSprites::Make("green", Color::FromBytes(90, 200, 110), CodeSprites::kDisc);
  SpriteRef blue_ = CodeSprites::Make("blue", Color::FromBytes(70, 140, 240), CodeSprites::kDisc);
  SpriteRef finished_ = CodeSprites::Make("finished", Color::FromBytes(90, 200, 110), CodeSprites::kDiamond);
  SpriteRef current_ = CodeSprites::Make("current", Color::FromBytes(70, 140, 240), CodeSprites::kDiamond);
  SpriteRef notfinished_ = CodeSprites::Make("notfinished", Color::FromBytes(170, 170, 170), CodeSprites::kDiamond);
  SpriteRef crown_ = CodeSprites::Make("crown", Color::FromBytes(255, 215, 0), CodeSprites::kCrown);
  SpriteRef diamond_ = CodeSprites::Make("diamond", Color::FromBytes(120, 220, 255), CodeSprites::kDiamond);
  SpriteRef star_ = CodeSprites::Make("star", Color::FromBytes(255, 230, 80), CodeSprites::kStar);

  // The level map's and the gate strip's icons.
  void IconTemplates() {
    SceneObject* levelIcon = t_.Create("LevelIcon");
    LayoutRect* lr = LayoutRect::Of(levelIcon);
    lr->setSizeDelta({120, 120});
    Image* face = levelIcon->AddBehaviour<Image>();
    face->raycastTarget = false;
    UIlevelPrefab* lp = levelIcon->AddBehaviour<UIlevelPrefab>();
    SceneObject* number = t_.Create("txt", levelIcon->transform());
    LayoutRect::Of(number)->setSizeDelta({120, 120});
    Text* nt = number->AddBehaviour<Text>();
    nt->fontSize = 48;
    nt->color = Color::black();
    nt->alignment = TextAnchor::MiddleCenter;
    nt->raycastTarget = false;
    SceneObject* present = t_.Create("present", levelIcon->transform());
    LayoutRect::Of(present)->setSizeDelta({100, 100});
    present->AddBehaviour<Image>()->sprite = CodeSprites::Make("present", Color::FromBytes(230, 60, 120));
    lp->gray = gray_;
    lp->green = green_;
    lp->blue = blue_;
    lp->img = face;
    lp->txt = nt;
    lp->present = present;
    t_.Register("UI/LevelIcon", levelIcon);
    levelIcon_ = levelIcon;

    SceneObject* gateIcon = t_.Create("GateIcon");
    LayoutRect::Of(gateIcon)->setSizeDelta({90, 90});
    Image* gface = gateIcon->AddBehaviour<Image>();
    gface->raycastTarget = false;
    UIgatePrefab* gp = gateIcon->AddBehaviour<UIgatePrefab>();
    SceneObject* crown = t_.Create("crown", gateIcon->transform());
    LayoutRect::Of(crown)->setSizeDelta({70, 70});
    crown->AddBehaviour<Image>()->sprite = crown_;
    SceneObject* collected = t_.Create("crownCollected", gateIcon->transform());
    LayoutRect::Of(collected)->setSizeDelta({70, 70});
    collected->AddBehaviour<Image>()->sprite = crown_;
    gp->finished = finished_;
    gp->current = current_;
    gp->notfinished = notfinished_;
    gp->img = gface;
    gp->crown = crown;
    gp->crownCollected = collected;
    t_.Register("UI/GateIcon", gateIcon);
    gateIcon_ = gateIcon;
  }

  // A floating message: a picture that goes after two seconds.
  void MessageTemplate() {
    message_ = t_.Create("Message");
    LayoutRect::Of(message_)->setSizeDelta({400, 160});
    SceneObject* picture = t_.Create("picture", message_->transform());
    LayoutRect::Of(picture)->setSizeDelta({400, 160});
    picture->AddBehaviour<Image>()->raycastTarget = false;
    message_->AddBehaviour<DestroyMeTimed>()->time = 2;
    t_.Register("UI/Message", message_);
  }

  // The interface root, disabled until every panel is wired.
  void Root() {
    Canvas* canvas = Canvas::Create("Canvas");
    canvas->fitReference = true;  // a landscape window keeps the panels apart
    u_.canvas = canvas->rectTransform();
    root_ = u_.Box("UI", nullptr, {0, 0}, {1, 1})->sceneObject();
    root_->SetActive(false);
    h_.gradient = root_->AddBehaviour<GradientControll>();
    msgs_ = h_.messages = root_->AddBehaviour<UImsgsAnimation>();
    ui_ = h_.ui = root_->AddBehaviour<UIController>();
    rootRect_ = LayoutRect::Of(root_);
  }

  void Gradients(Image* background) {
    GradientControll* grad = h_.gradient;
    grad->bgMain = background;
    grad->colors = {{"sky", Color::FromBytes(120, 190, 255), Color::FromBytes(240, 250, 255)},
                    {"dusk", Color::FromBytes(250, 150, 120), Color::FromBytes(255, 230, 200)},
                    {"mint", Color::FromBytes(110, 220, 190), Color::FromBytes(230, 255, 245)},
                    {"violet", Color::FromBytes(170, 140, 240), Color::FromBytes(245, 235, 255)},
                    {"sand", Color::FromBytes(240, 200, 120), Color::FromBytes(255, 245, 220)}};
    grad->SetGradient(0, false);
  }

  // Four cut/pickup pictures, the cut notices, the crown flight.
  void Messages() {
    msgs_->msgImages = {CodeSprites::Make("msgPlus", Color::FromBytes(80, 220, 120), CodeSprites::kPlus),
                        CodeSprites::Make("msgCrown", Color::FromBytes(255, 215, 0), CodeSprites::kCrown),
                        CodeSprites::Make("msgGood", Color::FromBytes(70, 140, 240), CodeSprites::kDiamond),
                        CodeSprites::Make("msgBad", Color::FromBytes(240, 90, 80), CodeSprites::kDisc)};
    msgs_->prefab = message_;
    msgs_->anchor = u_.At("MsgAnchor", rootRect_, {0.5f, 0.5f}, {0, 300}, {10, 10});
    auto notice = [&](const std::string& name, const std::string& text, Color c) {
      LayoutRect* r = u_.At(name, rootRect_, {0.5f, 0.5f}, {0, 520}, {900, 180});
      // A dark rim drawn round the letters keeps them readable on every sky.
      for (int k = 0; k < 8; ++k) {
        const float a = k * kPI / 4;
        const Vector2 d(std::round(std::cos(a) * InterfaceLayout::kNoticeRim), std::round(std::sin(a) * InterfaceLayout::kNoticeRim));
        u_.Txt(u_.Box(name + "Rim", r, {0, 0}, {1, 1}, d, d), text, InterfaceLayout::kNoticeSize, InterfaceLayout::kNoticeRimColour);
      }
      u_.Txt(u_.Box(name + "Text", r, {0, 0}, {1, 1}), text, InterfaceLayout::kNoticeSize, c);
      r->sceneObject()->AddBehaviour<DisableMeTimed>()->time = 1.2f;
      r->sceneObject()->SetActive(false);
      return r->sceneObject();
    };
    msgs_->goPerfectCut = notice("PerfectCut", "PERFECT!", Color::FromBytes(255, 215, 0));
    msgs_->goGoodCut = notice("GoodCut", "GOOD CUT", Color::FromBytes(70, 140, 240));
    msgs_->goBadCut = notice("BadCut", "BAD CUT", Color::FromBytes(240, 90, 80));
    LayoutRect* crownParent = u_.Box("CrownFlight", rootRect_, {0, 0}, {1, 1});
    LayoutRect* crownImg = u_.At("CrownImg", crownParent, {0.5f, 0.5f}, {0, 300}, {120, 120});
    u_.Img(crownImg, crown_)->setEnabled(false);
    msgs_->goCrownImg = crownImg->sceneObject();
    LayoutRect* testRect = u_.At("TestRect", rootRect_, {0.5f, 1}, {0, -120}, {80, 80});
    u_.Img(testRect, crown_)->setEnabled(false);
    msgs_->testRect = testRect;
  }

  // Gate strip, level map and the info text.
  void IngamePanel() {
    LayoutRect* ingame = u_.Box("IngamePanel", rootRect_, {0, 0}, {1, 1});
    LayoutRect* gates = u_.At("Gates", ingame, {0.5f, 1}, {0, -170}, {900, 100});
    HorizontalLayoutGroup* hl = gates->sceneObject()->AddBehaviour<HorizontalLayoutGroup>();
    hl->spacing = 12;
    LayoutRect* lvlStart = u_.At("lvlStart", gates, {0.5f, 0.5f}, {0, 0}, {40, 40});
    u_.Img(lvlStart, blue_);
    LayoutRect* lvlEnd = u_.At("lvlEnd", gates, {0.5f, 0.5f}, {0, 0}, {40, 40});
    u_.Img(lvlEnd, green_);
    LayoutRect* levels = u_.At("Levels", ingame, {0.5f, 1}, {0, -170}, {900, 130});
    levels->sceneObject()->AddBehaviour<HorizontalLayoutGroup>()->spacing = 40;
    LayoutRect* info = u_.At("InfoText", ingame, {0.5f, 1}, {0, -300}, {700, 80});
    game_->InfoText = u_.Txt(info, "", 48, Color::black());
    ui_->lvlPrefab = levelIcon_;
    ui_->gatePrefab = gateIcon_;
    ui_->lvlStart = lvlStart->sceneObject();
    ui_->lvlEnd = lvlEnd->sceneObject();
    ui_->ingamePanel = ingame->sceneObject();
    ui_->gatesParent = gates->transform();
    ui_->levelParent = levels->transform();
  }

  void Diamonds() {
    diamonds_ = u_.At("Diamonds", rootRect_, {1, 1}, {-160, -70}, {240, 90});
    u_.Img(u_.At("DiamondIcon", diamonds_, {0, 0.5f}, {-40, 0}, {70, 70}), diamond_);
    ui_->txtDiamonds = u_.Txt(diamonds_, "0", 56, Color::black());
  }

  // A rewarded video on a button: the button's click shows it.
  static void VideoOn(Button* b, AdManager::VideoName video, const std::string& surfacingId) {
    AdManager* ad = b->sceneObject()->AddBehaviour<AdManager>();
    ad->videoName = video;
    ad->mySurfacingId = surfacingId;
    b->onClick.AddListener(ad, &AdManager::ShowRewardedVideo);
  }

  // Start, and the side buttons beside the path.
  void MenuButtons() {
    // A tap anywhere on the play area starts; the green button says so. Made before the side
    // buttons, so they stay on top of it.
    LayoutRect* startArea = u_.Box("btn_start", rootRect_, {0, 0}, {1, 1});
    u_.Btn(startArea, white_, Color(1, 1, 1, 0), "")->onClick.AddListener(ui_, &UIController::JustPlay);
    LayoutRect* startBtn = u_.At("StartButton", startArea, {0.5f, 0}, {0, 330}, {520, 180});
    h_.startButton = u_.Btn(startBtn, white_, Color::FromBytes(90, 200, 110), "TAP TO PLAY");
    h_.startButton->onClick.AddListener(ui_, &UIController::JustPlay);
    ui_->btn_start = startArea->sceneObject();

    // The side button skips the level for a rewarded video: a video icon over its label.
    LayoutRect* sideAds = u_.At("btnSideAds", rootRect_, {0, 0.5f}, {110, 0}, {160, 160});
    VideoOn(u_.Btn(sideAds, white_, Color::FromBytes(255, 200, 90), ""), AdManager::VideoName::skipVideo,
            Vars::videoSkipLevel);
    u_.Img(u_.At("VideoIcon", sideAds, {0.5f, 0.5f}, {0, 25}, {96, 96}), CodeSprites::Make("VideoIcon", Color::black(), CodeSprites::kVideo));
    u_.Txt(u_.At("btnSideAdsLabel", sideAds, {0.5f, 0}, {0, 32}, {160, 50}), "SKIP", 44, Color::black());
    ui_->btnSideAds = sideAds->sceneObject();

    // The shop has nothing for sale: its button opens a panel that says so.
    LayoutRect* sideShop = u_.At("btnSideShop", rootRect_, {1, 0.5f}, {-110, 0}, {160, 160});
    Button* shop = u_.Btn(sideShop, white_, Color::FromBytes(200, 160, 255), "SHOP");
    ui_->btnSideShop = sideShop->sceneObject();
    LayoutRect* panel = u_.Box("PanelShop", rootRect_, {0, 0}, {1, 1});
    u_.Img(panel, white_, Color(0, 0, 0, 0.6f), true);  // takes the presses meant for what is below
    LayoutRect* card = u_.At("ShopCard", panel, {0.5f, 0.5f}, {0, 0}, {860, 760});
    u_.Img(card, white_, Color::FromBytes(200, 160, 255));
    u_.Txt(u_.At("ShopTitle", card, {0.5f, 1}, {0, -110}, {800, 140}), "SHOP", 110, Color::black());
    u_.Txt(u_.At("ShopText", card, {0.5f, 0.5f}, {0, 20}, {800, 260}), "NOTHING FOR SALE YET\nDIAMONDS ARE YOUR SCORE", 52,
           Color::black());
    Button* ok = u_.Btn(u_.At("ShopClose", card, {0.5f, 0}, {0, 130}, {400, 150}), white_, Color::FromBytes(90, 200, 110), "OK");
    SceneObject* shopPanel = panel->sceneObject();
    shop->onClick.AddListener(shopPanel, [](SceneObject& p) { p.SetActive(true); });
    ok->onClick.AddListener(shopPanel, [](SceneObject& p) { p.SetActive(false); });
    shopPanel->SetActive(false);
  }

  // After a wall: restart and a skip-level video.
  void CollisionPanel() {
    LayoutRect* collision = u_.Box("PanelCollision", rootRect_, {0, 0}, {1, 1});
    u_.Img(collision, white_, Color(0, 0, 0, 0.35f));
    u_.Txt(u_.At("FailText", collision, {0.5f, 0.5f}, {0, 300}, {900, 160}), "OOPS!", 110, Color::white());
    LayoutRect* restart = u_.At("btn_restart", collision, {0.5f, 0.5f}, {0, -100}, {520, 180});
    h_.restartButton = u_.Btn(restart, white_, Color::FromBytes(250, 140, 90), "RESTART");
    h_.restartButton->onClick.AddListener(ui_, &UIController::StartGame);
    LayoutRect* skip = u_.At("btn_skip", collision, {0.5f, 0.5f}, {0, -330}, {520, 160});
    VideoOn(u_.Btn(skip, white_, Color::FromBytes(255, 200, 90), "SKIP LEVEL"), AdManager::VideoName::skipVideo,
            Vars::videoSkipLevel);
    collision->sceneObject()->SetActive(false);
    ui_->panelCollision = collision->sceneObject();
  }

  void TutorialPanel() {
    LayoutRect* tutorial = u_.Box("PanelTutorial", rootRect_, {0, 0}, {1, 1});
    u_.Txt(u_.At("TutorialText", tutorial, {0.5f, 0.5f}, {0, -420}, {1000, 140}), "SWIPE TO CUT THE CORNER", 52,
           Color::FromBytes(0x1F, 0x24, 0x40));
    tutorial->sceneObject()->SetActive(false);
    ui_->panelTutorial = h_.tutorialPanel = tutorial->sceneObject();

    // The hand showing the first cut: over the whole screen, but nothing of it takes input.
    LayoutRect* layer = u_.Box("TutorialHand", rootRect_, {0, 0}, {1, 1});
    TutorialHand* hand = layer->sceneObject()->AddBehaviour<TutorialHand>();
    SpriteRef dot = HandSprite::Dot();
    for (int i = 0; i < 12; ++i) {
      LayoutRect* d = u_.Box("TrailDot" + std::to_string(i), layer, {0, 0}, {0, 0}, {-17, -17}, {17, 17});
      u_.Img(d, dot, Color::white());
      hand->trail.push_back(d->sceneObject());
    }
    LayoutRect* ring = u_.Box("PressRing", layer, {0, 0}, {0, 0}, {-80, -80}, {80, 80});
    u_.Img(ring, HandSprite::Ring(), Color::white());
    hand->ring = ring->sceneObject();
    LayoutRect* picture = u_.Box("Hand", layer, {0, 0}, {0, 0}, {0, 0}, {210, 210});
    picture->pivot = HandSprite::kTip;
    u_.Img(picture, HandSprite::Make(), Color::white());
    hand->hand = picture->sceneObject();
    hand->wanted = [] { return TutorialSwipe::Wanted(); };
    UIController* ui = ui_;
    hand->swipe = [ui](Vector2& from, Vector2& to) { return TutorialSwipe::Swipe(ui->mainCamera.get(), from, to); };
  }

  void LoadingPanel() {
    LayoutRect* loading = u_.Box("PanelLoading", rootRect_, {0, 0}, {1, 1});
    u_.Img(loading, white_, Color::FromBytes(120, 190, 255));
    u_.Txt(u_.At("LoadingText", loading, {0.5f, 0.5f}, {0, 0}, {900, 200}), "CARVEMOOR", 120, Color::white());
    loading->sceneObject()->AddBehaviour<DisableMeTimed>()->time = 0.5f;
    ui_->panelLoading = loading->sceneObject();
  }

  // The level's end: diamonds counted up, the meter, continue and the doubling video.
  void ResultScreen() {
    SceneObject* result = u_.Box("Result", rootRect_, {0, 0}, {1, 1})->sceneObject();
    FinalSceneLogic* fsl = result->AddBehaviour<FinalSceneLogic>();
    LayoutRect* panel = u_.Box("PanelFinal", LayoutRect::Of(result), {0, 0}, {1, 1});
    u_.Img(panel, white_, Color(1, 1, 1, 0.6f));
    fsl->PanelFinal = panel->sceneObject();
    LayoutRect* top = u_.At("DiamondTop", panel, {0.5f, 1}, {0, -200}, {400, 100});
    fsl->txtDiamondTop = u_.Txt(top, "0", 64, Color::black());
    LayoutRect* slash = u_.At("DiamondSlash", panel, {0.5f, 0.5f}, {0, 420}, {400, 120});
    fsl->txtDiamondSlash = u_.Txt(slash, "000", 90, Color::black());
    SceneObject* holder = SceneObject::Create("Main2DObjNull");
    holder->transform()->setPosition({0, -50, -200});  // far from the level: the copy keeps colliders
    fsl->Main2DObjNull = holder;
    LayoutRect* starR = u_.At("Star", panel, {0.5f, 0.5f}, {260, 420}, {120, 120});
    u_.Img(starR, star_);
    fsl->objStar = starR->sceneObject();
    LayoutRect* mid = u_.At("DiamondMid", panel, {0.5f, 0.5f}, {0, 0}, {10, 10});
    fsl->objDiamondMid = mid->sceneObject();
    fsl->objDiamondTop = diamonds_->sceneObject();
    LayoutRect* flying = u_.At("DiamondFinal", rootRect_, {0.5f, 0.5f}, {0, 0}, {90, 90});
    u_.Img(flying, diamond_);
    flying->sceneObject()->SetActive(false);
    fsl->diamondFinal = flying;
    LayoutRect* meter = u_.At("Meter", panel, {0.5f, 0.5f}, {-300, 0}, {kMeterWidth, kMeterHeight});
    u_.Img(meter, white_, Color::FromBytes(220, 220, 220));
    LayoutRect* fillR = u_.Box("Fill", meter, {0, 0}, {1, 1});
    Image* fill = u_.Img(fillR, white_, Color::FromBytes(90, 200, 110));
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Vertical;  // the meter rises from the bottom
    fill->fillOrigin = 0;
    fill->fillAmount = 0;
    fsl->fillImg = fill;
    // The marker's height runs from y1 (empty) to y2 (full) in the units of its parent: a track
    // scaled so that those heights are the meter's bottom and top.
    const float k = kMeterHeight / (fsl->y2 - fsl->y1);
    LayoutRect* track = u_.Box("SliderTrack", meter, {0.5f, 0}, {0.5f, 0});
    track->transform()->setLocalScale({1, k, 1});
    track->transform()->setLocalPosition({0, -fsl->y1 * k, 0});
    LayoutRect* slider = u_.Box("Slider", track, {0.5f, 0.5f}, {0.5f, 0.5f});
    LayoutRect* mark = u_.At("Marker", slider, {0.5f, 0.5f}, {0, 0}, {kMeterWidth + 50, 18});
    mark->transform()->setLocalScale({1, 1 / k, 1});
    u_.Img(mark, white_, kMarkerColour);
    fsl->slider = slider->transform();
    LayoutRect* cont = u_.At("btn_continue", panel, {0.5f, 0}, {0, 330}, {520, 180});
    Button* contB = u_.Btn(cont, white_, Color::FromBytes(90, 200, 110), "CONTINUE");
    contB->onClick.AddListener(fsl, &FinalSceneLogic::Continue);
    fsl->btnContineu = contB;
    cont->sceneObject()->SetActive(false);
    LayoutRect* dbl = u_.At("btn_double", panel, {0.5f, 0}, {0, 560}, {520, 160});
    fsl->btnDouble = u_.Btn(dbl, white_, Color::FromBytes(255, 200, 90), "x2 DIAMONDS");
    VideoOn(fsl->btnDouble, AdManager::VideoName::doubleDiamonds, Vars::videoDoubleDiamonds);
    // Shown once the meter has filled, so a doubled bonus is never shown undoubled.
    dbl->sceneObject()->SetActive(false);
    fsl->uiAnim = msgs_;
    LayoutRect* finalSlash = u_.At("FinalSlash", panel, {0.5f, 0.5f}, {0, 300}, {600, 80});
    u_.Txt(finalSlash, "BONUS", 56, Color::black());
    finalSlash->sceneObject()->SetActive(false);
    msgs_->finalSlash = finalSlash->sceneObject();
    LayoutRect* finalAd = u_.At("FinalAd", panel, {0.5f, 0}, {0, 700}, {600, 80});
    u_.Txt(finalAd, "WATCH TO DOUBLE", 48, Color::black());
    finalAd->sceneObject()->SetActive(false);
    msgs_->finalAd = finalAd->sceneObject();

    ui_->fsl = fsl;
    ui_->btn_continue = cont->sceneObject();
    h_.result = fsl;
    h_.continueButton = contB;
  }
};

}  // namespace

Image* InterfaceLayout::Background() {
  Canvas* bgCanvas = Canvas::Create("BackgroundCanvas");
  bgCanvas->sortingOrder = -10;
  UiKit bg{bgCanvas->rectTransform()};
  return bg.Img(bg.Box("Background", nullptr, {0, 0}, {1, 1}), nullptr);
}

InterfaceLayout::Handles InterfaceLayout::Build(TemplateStore& t, Camera* mainCamera, Image* background,
                                                GameController* game) {
  return Layout(t, game).Build(mainCamera, background);
}

}  // namespace cm
