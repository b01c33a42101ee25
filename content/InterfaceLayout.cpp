#include "content/InterfaceLayout.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "content/CodeSprites.h"
#include "content/HandSprite.h"
#include "content/HoleShapes.h"
#include "content/MenuPanels.h"
#include "content/ResultScreen.h"
#include "content/TutorialSwipe.h"
#include "content/UiKit.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/RowLayout.h"
#include "platform/widgets/Text.h"
#include "services/AdManager.h"
#include "ui/DestroyMeTimed.h"
#include "ui/DisableMeTimed.h"
#include "ui/FinalSceneLogic.h"
#include "ui/GiftOpening.h"
#include "ui/GradientControll.h"
#include "ui/NextGateCard.h"
#include "ui/RunPause.h"
#include "ui/TutorialHand.h"
#include "ui/UIController.h"
#include "ui/UIgatePrefab.h"
#include "ui/UIlevelPrefab.h"
#include "ui/UImsgsAnimation.h"

namespace cm {

namespace {

using SpriteRef = std::shared_ptr<Sprite>;

// The next gate's picture and its sign (reference pixels), and the picture's centre from the left.
constexpr float kNextGateSize = 220, kNextSignSize = 110, kNextGateX = 150;
constexpr Color kWhite = Color::white();
using Style = UiKit::Style;
using Icon = CodeSprites::Icon;

// The layout in progress: what one panel makes and a later one wires.
class Layout {
 public:
  Layout(TemplateStore& t, GameController* game) : t_(t), game_(game) {}

  InterfaceLayout::Handles Build(Camera* mainCamera, Image* background) {
    LevelIconTemplate();
    GateIconTemplate();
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
    Result();
    PausePanel();
    ui_->mainCamera = mainCamera;
    root_->SetShown(true);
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
  LayoutRect* ingame_ = nullptr;
  SceneObject* levelIcon_ = nullptr;
  SceneObject* gateIcon_ = nullptr;
  SceneObject* message_ = nullptr;

  SpriteRef white_ = CodeSprites::Make("white", Color::white());
  // The level map's badges: ahead, current, finished.
  SpriteRef gray_ = CodeSprites::Badge("gray", Color::FromBytes(184, 194, 214), 128);
  SpriteRef green_ = CodeSprites::Badge("green", Color::FromBytes(60, 200, 110), 128);
  SpriteRef blue_ = CodeSprites::Badge("blue", Color::FromBytes(90, 168, 240), 128);
  // ...and finished perfectly (crown gold), skipped for a video (coral).
  SpriteRef gold_ = CodeSprites::Badge("gold", Color::FromBytes(255, 210, 30), 128);
  SpriteRef skipped_ = CodeSprites::Badge("skipped", Color::FromBytes(255, 138, 91), 128);
  // The gate strip's marks: passed, next, ahead.
  SpriteRef finished_ = CodeSprites::Badge("finished", Color::FromBytes(60, 200, 110), 96);
  SpriteRef current_ = CodeSprites::Badge("current", Color::FromBytes(255, 180, 60), 96);
  SpriteRef notfinished_ = CodeSprites::Badge("notfinished", Color::FromBytes(184, 194, 214), 96);
  SpriteRef crown_ = CodeSprites::MakeIcon("crown", Icon::Crown);
  SpriteRef diamond_ = CodeSprites::MakeIcon("diamond", Icon::Diamond, 128);
  SpriteRef play_ = CodeSprites::MakeIcon("play", Icon::Play);
  SpriteRef video_ = CodeSprites::MakeIcon("video", Icon::Video);
  SpriteRef retry_ = CodeSprites::MakeIcon("retry", Icon::Retry);
  SpriteRef skip_ = CodeSprites::MakeIcon("skip", Icon::Skip);

  // The level map's icon: a badge with the level's number, or the gift on every fourth.
  void LevelIconTemplate() {
    SceneObject* levelIcon = t_.Create("LevelIcon");
    LayoutRect* lr = LayoutRect::Of(levelIcon);
    lr->setSizeDelta({130, 130});
    Image* face = levelIcon->AddBehaviour<Image>();
    face->raycastTarget = false;
    UIlevelPrefab* lp = levelIcon->AddBehaviour<UIlevelPrefab>();
    SceneObject* number = t_.Create("txt", levelIcon->transform());
    LayoutRect::Of(number)->setSizeDelta({130, 130});
    Text* nt = number->AddBehaviour<Text>();
    nt->fontSize = 60;
    nt->font = Font::Bold();
    nt->color = kWhite;
    nt->outlineWidth = 4;
    nt->outlineColor = UiKit::kInk;
    nt->alignment = TextAnchor::MiddleCenter;
    nt->raycastTarget = false;
    SceneObject* present = t_.Create("present", levelIcon->transform());
    LayoutRect::Of(present)->setSizeDelta({130, 130});
    present->AddBehaviour<Image>()->sprite = CodeSprites::MakeIcon("present", Icon::Gift);
    lp->gray = gray_;
    lp->green = green_;
    lp->blue = blue_;
    lp->gold = gold_;
    lp->skipped = skipped_;
    lp->img = face;
    lp->txt = nt;
    lp->present = present;
    t_.Register("UI/LevelIcon", levelIcon);
    levelIcon_ = levelIcon;
  }

  // The gate strip's icon: a mark per gate (passed, next, ahead), with the crown a perfect pass wins.
  void GateIconTemplate() {
    SceneObject* gateIcon = t_.Create("GateIcon");
    LayoutRect::Of(gateIcon)->setSizeDelta({84, 84});
    Image* gface = gateIcon->AddBehaviour<Image>();
    gface->raycastTarget = false;
    UIgatePrefab* gp = gateIcon->AddBehaviour<UIgatePrefab>();
    SceneObject* crown = t_.Create("crown", gateIcon->transform());
    LayoutRect::Of(crown)->setSizeDelta({88, 88});
    crown->AddBehaviour<Image>()->sprite = crown_;
    SceneObject* collected = t_.Create("crownCollected", gateIcon->transform());
    LayoutRect::Of(collected)->setSizeDelta({88, 88});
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
    LayoutRect::Of(message_)->setSizeDelta({160, 160});
    SceneObject* picture = t_.Create("picture", message_->transform());
    LayoutRect::Of(picture)->setSizeDelta({160, 160});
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
    root_->SetShown(false);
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
    // A big plus is followed by a crown, a small one by a diamond.
    msgs_->msgImages = {CodeSprites::MakeIcon("msgPlus", Icon::Plus), CodeSprites::MakeIcon("msgCrown", Icon::Crown),
                        CodeSprites::MakeIcon("msgGood", Icon::Plus), CodeSprites::MakeIcon("msgBad", Icon::Diamond)};
    msgs_->prefab = message_;
    msgs_->anchor = u_.At("MsgAnchor", rootRect_, {0.5f, 0.5f}, {0, 300}, {10, 10});
    auto notice = [&](const std::string& name, const std::string& text, Color c) {
      LayoutRect* r = u_.At(name, rootRect_, {0.5f, 0.5f}, {0, 520}, {1000, 180});
      // A dark rim round the letters, and a drop below it, keep them readable on every sky.
      u_.Bold(u_.Box(name + "Text", r, {0, 0}, {1, 1}), text, InterfaceLayout::kNoticeSize, c, InterfaceLayout::kNoticeRim,
              InterfaceLayout::kNoticeRim * 1.6f);
      r->sceneObject()->AddBehaviour<DisableMeTimed>()->time = 1.2f;
      r->sceneObject()->SetShown(false);
      return r->sceneObject();
    };
    msgs_->goPerfectCut = notice("PerfectCut", "PERFECT!", Color::FromBytes(255, 210, 30));
    msgs_->goGoodCut = notice("GoodCut", "GOOD CUT", Color::FromBytes(95, 211, 255));
    msgs_->goBadCut = notice("BadCut", "BAD CUT", Color::FromBytes(255, 120, 100));
    LayoutRect* crownParent = u_.Box("CrownFlight", rootRect_, {0, 0}, {1, 1});
    LayoutRect* crownImg = u_.At("CrownImg", crownParent, {0.5f, 0.5f}, {0, 320}, {150, 150});
    u_.Img(crownImg, crown_)->setEnabled(false);
    msgs_->goCrownImg = crownImg->sceneObject();
    LayoutRect* testRect = u_.At("TestRect", rootRect_, {0.5f, 1}, {0, -120}, {80, 80});
    u_.Img(testRect, crown_)->setEnabled(false);
    msgs_->testRect = testRect;
  }

  // Gate strip, level map, the next gate's card and the info text.
  void IngamePanel() {
    ingame_ = u_.Box("IngamePanel", rootRect_, {0, 0}, {1, 1});
    GateStrip();
    LevelMap();
    NextGate();
    InfoText();
    ui_->lvlPrefab = levelIcon_;
    ui_->gatePrefab = gateIcon_;
    ui_->ingamePanel = ingame_->sceneObject();
  }

  // The level's gates in a row at the top, between a start and an end mark; it keeps together in
  // the middle, however many gates the level has.
  void GateStrip() {
    LayoutRect* gates = u_.At("Gates", ingame_, {0.5f, 1}, {0, -215}, {900, 100});
    RowLayout* hl = gates->sceneObject()->AddBehaviour<RowLayout>();
    hl->spacing = 14;
    hl->childForceExpandWidth = false;
    hl->childAlignment = TextAnchor::MiddleCenter;
    LayoutRect* lvlStart = u_.At("lvlStart", gates, {0.5f, 0.5f}, {0, 0}, {52, 52});
    u_.Img(lvlStart, CodeSprites::MakeIcon("lvlStart", Icon::Play, 64));
    LayoutRect* lvlEnd = u_.At("lvlEnd", gates, {0.5f, 0.5f}, {0, 0}, {70, 70});
    u_.Img(lvlEnd, CodeSprites::MakeIcon("lvlEnd", Icon::Star, 96));
    ui_->lvlStart = lvlStart->sceneObject();
    ui_->lvlEnd = lvlEnd->sceneObject();
    ui_->gatesParent = gates->transform();
  }

  // The level map at the menu: five levels in a row, on a plate of its own.
  void LevelMap() {
    LayoutRect* levels = u_.At("Levels", ingame_, {0.5f, 1}, {0, -240}, {860, 150});
    u_.Plate(levels);
    RowLayout* map = levels->sceneObject()->AddBehaviour<RowLayout>();
    map->spacing = 36;
    map->childForceExpandWidth = false;
    map->childAlignment = TextAnchor::MiddleCenter;
    ui_->levelParent = levels->transform();
  }

  // The next gate's hole and its sign, large at the top left, below the gate strip and clear of
  // the cut notices and the lesson's hint: readable while the gate itself is still far.
  void NextGate() {
    LayoutRect* next = u_.At("NextGate", ingame_, {0, 1}, {kNextGateX, -430}, {kNextGateSize, kNextGateSize});
    NextGateCard* nextCard = ingame_->sceneObject()->AddBehaviour<NextGateCard>();
    nextCard->card = next->sceneObject();
    nextCard->portraitPlace = next->anchoredPosition();
    nextCard->hole = u_.Img(next, nullptr);
    nextCard->sign = u_.Img(u_.At("NextGateSign", next, {0.5f, 0}, {0, -kNextSignSize * 0.5f - 12}, {kNextSignSize, kNextSignSize}),
                            nullptr);
    nextCard->pass = CodeSprites::SignBadge("signPass", true);
    nextCard->fail = CodeSprites::SignBadge("signFail", false);
    nextCard->picture = [](SceneObject* part) -> std::shared_ptr<Sprite> {
      Transform* gate = part->transform()->parent();
      const HoleShapes::Shape* shape = gate ? HoleShapes::Find(TutorialSwipe::ShapeName(gate->sceneObject()->name)) : nullptr;
      if (!shape) return nullptr;
      static std::map<std::string, std::shared_ptr<Sprite>> drawn;
      std::shared_ptr<Sprite>& s = drawn[shape->name];
      if (!s) s = CodeSprites::HolePicture("hole" + shape->name, shape->outline);
      return s;
    };
    next->sceneObject()->SetShown(false);
  }

  // The weight display stays up through the level and shows at the menu too: at the foot of the
  // screen, below the block and the start button, clear of the signs and notices above.
  void InfoText() {
    LayoutRect* info = u_.At("InfoText", ingame_, {0.5f, 0}, {0, 60}, {800, 60});
    game_->InfoText = u_.Bold(info, "", 40, kWhite, 4);
  }

  // The diamond counter at the top right. It belongs to the in-game panel, so the result
  // screen's own counter stands alone in its place.
  void Diamonds() {
    Text* total = nullptr;
    diamonds_ = u_.Counter("Diamonds", ingame_, diamond_, total);
    ui_->txtDiamonds = total;
  }

  // Start, the side buttons beside the path, and the panels the level map opens.
  void MenuButtons() {
    LayoutRect* startArea = StartArea();
    SideSkip();
    Button* shop = SideShop();
    Transform* counterIcon = diamonds_->transform()->Find("DiamondsIcon");
    h_.menu = MenuPanels::Build(u_, rootRect_, startArea, shop,
                                counterIcon ? LayoutRect::Of(counterIcon->sceneObject()) : diamonds_);
    ui_->gift = h_.menu.gift;
  }

  // A tap anywhere on the play area starts; the green button says so. Made before the side
  // buttons, so they stay on top of it.
  LayoutRect* StartArea() {
    LayoutRect* startArea = u_.Box("btn_start", rootRect_, {0, 0}, {1, 1});
    u_.Btn(startArea, white_, Color(1, 1, 1, 0), "")->onClick.AddListener(ui_, &UIController::JustPlay);
    LayoutRect* startBtn = u_.At("StartButton", startArea, {0.5f, 0}, {0, 330}, {600, 170});
    h_.startButton = u_.Kit(startBtn, Style::Primary, "TAP TO PLAY");
    h_.startButton->onClick.AddListener(ui_, &UIController::JustPlay);
    ui_->btn_start = startArea->sceneObject();
    return startArea;
  }

  // The left side button skips the level for a rewarded video: a video icon over its label.
  void SideSkip() {
    LayoutRect* sideAds = u_.At("btnSideAds", rootRect_, {0, 0.5f}, {100, 0}, {160, 160});
    AdManager::OnButton(u_.Kit(sideAds, Style::Secondary, ""), AdManager::VideoName::skipVideo, Vars::videoSkipLevel);
    u_.Img(u_.At("VideoIcon", sideAds, {0.5f, 0.5f}, {0, 20}, {90, 90}), video_);
    u_.Bold(u_.At("btnSideAdsLabel", sideAds, {0.5f, 0}, {0, 32}, {160, 46}), "SKIP", 40, kWhite, 3.5f);
    ui_->btnSideAds = sideAds->sceneObject();
  }

  // The right side button opens the shop, which sells block skins for diamonds.
  Button* SideShop() {
    LayoutRect* sideShop = u_.At("btnSideShop", rootRect_, {1, 0.5f}, {-100, 0}, {160, 160});
    Button* shop = u_.Kit(sideShop, Style::Neutral, "");
    u_.Img(u_.At("ShopIcon", sideShop, {0.5f, 0.5f}, {0, 20}, {90, 90}), CodeSprites::MakeIcon("shopIcon", Icon::Gift));
    u_.Bold(u_.At("btnSideShopLabel", sideShop, {0.5f, 0}, {0, 32}, {160, 46}), "SHOP", 40, UiKit::kInk);
    ui_->btnSideShop = sideShop->sceneObject();
    return shop;
  }

  // After a wall: the title above the wall, and restart and a skip-level video side by side along
  // the bottom edge, below the block, so the block and the wall it touched stay in sight.
  void CollisionPanel() {
    LayoutRect* collision = u_.Box("PanelCollision", rootRect_, {0, 0}, {1, 1});
    u_.Img(collision, white_, Color(UiKit::kInk.r, UiKit::kInk.g, UiKit::kInk.b, 0.35f));
    u_.Bold(u_.At("FailText", collision, {0.5f, 1}, {0, -470}, {1000, 180}), "OOPS!", 130, Color::FromBytes(255, 110, 90), 7, 11);
    LayoutRect* restart = u_.At("btn_restart", collision, {0.5f, 0}, {-255, 110}, {490, 150});
    h_.restartButton = u_.Kit(restart, Style::Primary, "RESTART", retry_);
    h_.restartButton->onClick.AddListener(ui_, &UIController::StartGame);
    LayoutRect* skip = u_.At("btn_skip", collision, {0.5f, 0}, {255, 110}, {490, 150});
    AdManager::OnButton(u_.Kit(skip, Style::Secondary, "SKIP LEVEL", video_), AdManager::VideoName::skipVideo, Vars::videoSkipLevel);
    collision->sceneObject()->SetShown(false);
    ui_->panelCollision = collision->sceneObject();
  }

  // The first level's lesson: its hint, and the hand showing the cut.
  void TutorialPanel() {
    TutorialHint();
    HandLayer();
  }

  void TutorialHint() {
    LayoutRect* tutorial = u_.Box("PanelTutorial", rootRect_, {0, 0}, {1, 1});
    // Below the gate ahead and above the swipe the hand shows, whose first dot sits just over the
    // block (its centre about 30 % up the screen).
    u_.Txt(u_.At("TutorialText", tutorial, {0.5f, 0.5f}, {0, 170}, {1000, 140}), "SWIPE TO CUT THE CORNER", 52,
           Color::FromBytes(0x1F, 0x24, 0x40));
    tutorial->sceneObject()->SetShown(false);
    ui_->panelTutorial = h_.tutorialPanel = tutorial->sceneObject();
  }

  // The hand showing the first cut: over the whole screen, but nothing of it takes input.
  void HandLayer() {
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

  // The splash: the logo on the first sky, gone after half a second.
  void LoadingPanel() {
    LayoutRect* loading = u_.Box("PanelLoading", rootRect_, {0, 0}, {1, 1});
    u_.Img(loading, white_, Color::FromBytes(120, 190, 255));
    u_.Img(u_.At("LogoGem", loading, {0.5f, 0.5f}, {0, 260}, {300, 300}), CodeSprites::MakeIcon("logoGem", Icon::Diamond, 128));
    u_.Bold(u_.At("LoadingText", loading, {0.5f, 0.5f}, {0, 0}, {1060, 200}), "CARVEMOOR", 150, Color::FromBytes(255, 210, 30), 9, 14);
    u_.Bold(u_.At("LoadingTagline", loading, {0.5f, 0.5f}, {0, -150}, {1000, 80}), "SWIPE \u00B7 CUT \u00B7 FIT", 52, kWhite, 4);
    loading->sceneObject()->AddBehaviour<DisableMeTimed>()->time = 0.5f;
    ui_->panelLoading = loading->sceneObject();
  }

  // The pause: a canvas of its own over every other one (a video's included), dimming the
  // screen; a tap anywhere on it resumes.
  void PausePanel() {
    RunPause* pause = root_->AddBehaviour<RunPause>();
    Canvas* canvas = Canvas::Create("PauseCanvas");
    canvas->sortingOrder = 2000;
    canvas->fitReference = true;
    UiKit p{canvas->rectTransform()};
    LayoutRect* panel = p.Box("PanelPause", nullptr, {0, 0}, {1, 1});
    p.Btn(panel, white_, Color(UiKit::kInk.r, UiKit::kInk.g, UiKit::kInk.b, 0.6f), "")
        ->onClick.AddListener(pause, &RunPause::Resume);
    p.Img(p.At("PauseIcon", panel, {0.5f, 0.5f}, {0, 170}, {220, 220}), play_);
    p.Bold(p.At("PauseText", panel, {0.5f, 0.5f}, {0, -40}, {1000, 140}), "TAP TO RESUME", 96, kWhite, 6, 10);
    pause->panel = canvas->sceneObject();
    canvas->sceneObject()->SetShown(false);
    h_.pausePanel = canvas->sceneObject();
  }

  // The level's end: diamonds counted up, the meter, continue and the doubling video.
  void Result() {
    const ResultScreen::Handles result = ResultScreen::Build(u_, rootRect_, msgs_);
    ui_->fsl = h_.result = result.result;
    ui_->btn_continue = result.continueButton->sceneObject();
    h_.continueButton = result.continueButton;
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
