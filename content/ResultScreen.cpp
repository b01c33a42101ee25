#include "content/ResultScreen.h"

#include "content/CodeSprites.h"
#include "game/Vars.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "services/AdManager.h"
#include "ui/FinalSceneLogic.h"
#include "ui/UImsgsAnimation.h"

namespace cm {

namespace {

using Style = UiKit::Style;
using Icon = CodeSprites::Icon;

constexpr float kMeterWidth = 80, kMeterHeight = 600;
constexpr float kCardWidth = 560;
constexpr Color kMarkerColour = UiKit::kInk;

// The pieces of the screen, in the order they are made.
class Builder {
 public:
  Builder(const UiKit& u, LayoutRect* root, UImsgsAnimation* messages) : u_(u), root_(root), msgs_(messages) {}

  ResultScreen::Handles Build() {
    SceneObject* result = u_.Box("Result", root_, {0, 0}, {1, 1})->sceneObject();
    fsl_ = h_.result = result->AddBehaviour<FinalSceneLogic>();
    LayoutRect* panel = u_.Box("PanelFinal", LayoutRect::Of(result), {0, 0}, {1, 1});
    u_.Img(panel, white_, Color(UiKit::kInk.r, UiKit::kInk.g, UiKit::kInk.b, 0.3f));
    fsl_->PanelFinal = panel->sceneObject();
    TitleAndTotal(panel);
    LayoutRect* card = BonusCard(panel);
    Meter(card);
    Buttons(panel);
    Notes(panel, card);
    fsl_->uiAnim = msgs_;
    return h_;
  }

 private:
  const UiKit& u_;
  LayoutRect* root_;
  UImsgsAnimation* msgs_;
  FinalSceneLogic* fsl_ = nullptr;
  ResultScreen::Handles h_;
  std::shared_ptr<Sprite> white_ = CodeSprites::Make("white", Color::white());
  std::shared_ptr<Sprite> diamond_ = CodeSprites::MakeIcon("diamond", Icon::Diamond, 128);

  // The title, and the total where the in-game counter stands: the flight lands on its diamond.
  void TitleAndTotal(LayoutRect* panel) {
    u_.Bold(u_.At("ResultTitle", panel, {0.5f, 1}, {0, -330}, {1040, 160}), "LEVEL COMPLETE!", 96, Color::white(), 6, 10);
    Text* total = nullptr;
    LayoutRect* top = u_.Counter("DiamondTop", panel, diamond_, total);
    fsl_->txtDiamondTop = total;
    fsl_->objDiamondTop = top->sceneObject()->transform()->Find("DiamondTopIcon")->sceneObject();
  }

  // The bonus on a card between the side buttons (they stay up with the level map), clear of
  // them by a finger's width: its count, the star beside its title, and the diamond the flight
  // starts from.
  LayoutRect* BonusCard(LayoutRect* panel) {
    LayoutRect* card = u_.At("ResultCard", panel, {0.5f, 0.5f}, {0, 120}, {kCardWidth, 820});
    u_.Card(card);
    LayoutRect* slash = u_.At("DiamondSlash", card, {0.5f, 0.5f}, {20, 130}, {400, 160});
    fsl_->txtDiamondSlash = u_.Bold(slash, "000", 130, Color::FromBytes(95, 211, 255), 7, 10);
    u_.Img(u_.At("SlashDiamond", card, {0.5f, 0.5f}, {20, -80}, {170, 170}), diamond_);
    SceneObject* holder = SceneObject::Create("Main2DObjNull");
    holder->transform()->setPosition({0, -50, -200});  // far from the level: the copy keeps colliders
    fsl_->Main2DObjNull = holder;
    LayoutRect* starR = u_.At("Star", card, {0.5f, 0.5f}, {205, 300}, {140, 140});
    u_.Img(starR, CodeSprites::MakeIcon("star", Icon::Star, 128));
    fsl_->objStar = starR->sceneObject();
    LayoutRect* mid = u_.At("DiamondMid", card, {0.5f, 0.5f}, {20, -80}, {10, 10});
    fsl_->objDiamondMid = mid->sceneObject();
    LayoutRect* flying = u_.At("DiamondFinal", root_, {0.5f, 0.5f}, {0, 0}, {130, 130});
    u_.Img(flying, diamond_);
    flying->sceneObject()->SetShown(false);
    fsl_->diamondFinal = flying;
    return card;
  }

  // The meter on the card's left: a well sunk into the card, filling from the bottom, with the
  // marker riding up it.
  void Meter(LayoutRect* card) {
    LayoutRect* meter = u_.At("Meter", card, {0.5f, 0.5f}, {-kCardWidth * 0.5f + 80, 0}, {kMeterWidth, kMeterHeight});
    Image* well = u_.Img(meter, UiKit::Rounded({kMeterWidth, kMeterHeight}, kMeterWidth * 0.5f), Color::FromBytes(214, 221, 236));
    well->shadowColor = Color::FromBytes(184, 194, 214);
    well->shadowOffset = -6;  // an inner lip along the top: the well reads as sunk into the card
    LayoutRect* fillR = u_.Box("Fill", meter, {0, 0}, {1, 1});
    Image* fill = u_.Img(fillR, UiKit::Rounded({kMeterWidth, kMeterHeight}, kMeterWidth * 0.5f, false), Color::FromBytes(60, 200, 110));
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Vertical;  // the meter rises from the bottom
    fill->fillOrigin = 0;
    fill->fillAmount = 0;
    fsl_->fillImg = fill;
    // The marker's height runs from y1 (empty) to y2 (full) in the units of its parent: a track
    // scaled so that those heights are the meter's bottom and top.
    const float k = kMeterHeight / (fsl_->y2 - fsl_->y1);
    LayoutRect* track = u_.Box("SliderTrack", meter, {0.5f, 0}, {0.5f, 0});
    track->transform()->setLocalScale({1, k, 1});
    track->transform()->setLocalPosition({0, -fsl_->y1 * k, 0});
    LayoutRect* slider = u_.Box("Slider", track, {0.5f, 0.5f}, {0.5f, 0.5f});
    LayoutRect* mark = u_.At("Marker", slider, {0.5f, 0.5f}, {0, 0}, {kMeterWidth + 50, 18});
    mark->transform()->setLocalScale({1, 1 / k, 1});
    u_.Img(mark, white_, kMarkerColour);
    fsl_->slider = slider->transform();
  }

  // Continue, and the doubling video below it; both wait for the meter.
  void Buttons(LayoutRect* panel) {
    LayoutRect* cont = u_.At("btn_continue", panel, {0.5f, 0}, {0, 300}, {620, 170});
    Button* contB = u_.Kit(cont, Style::Primary, "CONTINUE", CodeSprites::MakeIcon("play", Icon::Play));
    contB->onClick.AddListener(fsl_, &FinalSceneLogic::Continue);
    fsl_->btnContineu = contB;
    cont->sceneObject()->SetShown(false);
    LayoutRect* dbl = u_.At("btn_double", panel, {0.5f, 0}, {0, 520}, {620, 150});
    fsl_->btnDouble = u_.Kit(dbl, Style::Secondary, "x2 DIAMONDS", CodeSprites::MakeIcon("video", Icon::Video));
    AdManager::OnButton(fsl_->btnDouble, AdManager::VideoName::doubleDiamonds, Vars::videoDoubleDiamonds);
    // Shown once the meter has filled, so a doubled bonus is never shown undoubled.
    dbl->sceneObject()->SetShown(false);
    h_.continueButton = contB;
  }

  // The bonus's title on the card and the doubling offer under its button, shown by the messages.
  void Notes(LayoutRect* panel, LayoutRect* card) {
    LayoutRect* finalSlash = u_.At("FinalSlash", card, {0.5f, 0.5f}, {20, 290}, {460, 80});
    u_.Bold(finalSlash, "BONUS", 60, UiKit::kInk);
    finalSlash->sceneObject()->SetShown(false);
    msgs_->finalSlash = finalSlash->sceneObject();
    LayoutRect* finalAd = u_.At("FinalAd", panel, {0.5f, 0}, {0, 650}, {700, 80});
    u_.Bold(finalAd, "WATCH TO DOUBLE", 48, Color::white(), 4);
    finalAd->sceneObject()->SetShown(false);
    msgs_->finalAd = finalAd->sceneObject();
  }
};

}  // namespace

ResultScreen::Handles ResultScreen::Build(const UiKit& u, LayoutRect* root, UImsgsAnimation* messages) {
  return Builder(u, root, messages).Build();
}

}  // namespace cm
