// What the player sees, in the game's frames read back from a real window (tests/e2e/Played.h):
// the start, the buttons, the side buttons and the video they show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameController.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/services/LocalAdService.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "tests/e2e/Ink.h"
#include "tests/e2e/Played.h"
#include "ui/UIController.h"

using namespace cm;
using cm::test::Distance;
using cm::test::FindInk;
using cm::test::Ink;
using cm::test::kH;
using cm::test::kW;
using cm::test::Played;

// At the start a tap anywhere on the play area starts the level, away from the green button
// too; the side buttons keep their own clicks.
TEST_F(Played, ATapAnywhereStartsTheLevel) {
  ASSERT_TRUE(FramesUntil([&] { return scene().startButton->sceneObject()->isShownInTree(); }, 120));
  Shot("menu");
  const Rect button = scene().startButton->rectTransform()->screenRect();
  const Vector2 away{kW * 0.5f, kH * 0.6f};  // on the path, far above the button
  ASSERT_FALSE(button.Contains(away));
  LogCapture log;
  Tap(away);
  Frames(2);
  EXPECT_TRUE(MainObjMovement::mom->startmove() || GameController::gc->tutorialActive) << "the tap did not start";
  EXPECT_EQ(log.Count("app event: Level Started"), 1);
  EXPECT_FALSE(scene().startButton->sceneObject()->isShownInTree());
}

// A button stands on a drop shadow; held down, its face comes down onto the shadow.
TEST_F(Played, AHeldButtonSinksOntoItsShadow) {
  Button* b = scene().startButton;
  ASSERT_TRUE(FramesUntil([&] { return b->sceneObject()->isShownInTree(); }, 120));
  Frames(2);
  const Image* face = b->GetBehaviour<Image>();
  const Rect r = b->rectTransform()->screenRect();
  const float drop = face->shadowOffset * b->rectTransform()->screenScale().y;
  ASSERT_GE(drop, 3.0f) << "no drop shadow";
  const Vector2 under{r.center().x, r.y - drop * 0.5f};
  auto rest = Shot("button-rest");
  const Color faceBottom = Pixel(rest, {r.center().x, r.y + 2});
  EXPECT_LT(Distance(Pixel(rest, under), face->shadowColor), 0.2f) << "no shadow under the face";
  EXPECT_GT(Distance(faceBottom, face->shadowColor), 0.2f) << "the shadow looks like the face";
  Input::QueuePointerMove(r.center());
  Input::QueuePointerDown(r.center());
  Frames(8);
  auto held = Shot("button-held");
  EXPECT_LT(Distance(Pixel(held, under), faceBottom), 0.12f) << "the face did not come down onto its shadow";
  Input::QueuePointerUp(r.center());
  Frames(1);
}

namespace {
Rect ScreenRectOf(Transform* t) { return LayoutRect::Of(t->sceneObject())->screenRect(); }
}  // namespace

// The side buttons say what they do: the video one shows a video icon over "SKIP"; the shop
// opens a panel saying there is nothing for sale, and its OK closes it again.
TEST_F(Played, SideButtonsSayWhatTheyDo) {
  UIController* ui = scene().ui;
  ASSERT_TRUE(FramesUntil([&] { return ui->btnSideAds->isShownInTree() && ui->btnSideShop->isShownInTree(); }, 120));
  Frames(2);
  auto shot = Shot("side-buttons");
  Transform* side = ui->btnSideAds->transform();
  const Color face = side->sceneObject()->GetBehaviour<Image>()->color;
  Transform* icon = side->Find("VideoIcon");
  Transform* label = side->Find("btnSideAdsLabel");
  ASSERT_NE(icon, nullptr) << "no video icon";
  ASSERT_NE(label, nullptr) << "no label";
  EXPECT_EQ(label->sceneObject()->GetBehaviour<Text>()->text, "SKIP");
  const Color ink = label->sceneObject()->GetBehaviour<Text>()->color;
  EXPECT_GT(FindInk(shot, ScreenRectOf(label), ink, 0.3f).count, 20) << "the label is not drawn";
  // The icon: a light screen round a play triangle through which the button's face shows.
  const Rect r = ScreenRectOf(icon);
  const auto at = [&](float u, float v) { return Pixel(shot, {r.center().x + u * r.width, r.center().y + v * r.height}); };
  const Color drawnFace = at(0.7f, 0);  // the face beside the icon, at the triangle's height
  EXPECT_LT(Distance(drawnFace, face), 0.45f) << "no face beside the icon";
  for (Vector2 f : {Vector2{-0.35f, 0}, Vector2{0.35f, 0.2f}, Vector2{0, 0.24f}, Vector2{0.35f, -0.25f}})
    EXPECT_GT(Distance(at(f.x, f.y), drawnFace), 0.6f) << "screen of the icon at " << f;
  for (Vector2 f : {Vector2{-0.02f, 0}, Vector2{-0.07f, 0.05f}, Vector2{-0.07f, -0.05f}})
    EXPECT_LT(Distance(at(f.x, f.y), drawnFace), 0.1f) << "play triangle of the icon at " << f;
  for (Vector2 f : {Vector2{0, 0.45f}, Vector2{0, -0.45f}})
    EXPECT_LT(Distance(at(f.x, f.y), drawnFace), 0.2f) << "beside the icon at " << f;

  // The shop's panel, on a tap, covers the middle of the screen and names itself.
  const Vector2 middle{kW * 0.5f, kH * 0.5f};
  const Color before = Pixel(shot, middle);
  Tap(ScreenRectOf(ui->btnSideShop->transform()).center());
  Frames(2);
  shot = Shot("shop");
  Transform* found = ui->btnSideShop->transform()->parent()->Find("PanelShop");
  ASSERT_NE(found, nullptr) << "no shop panel";
  SceneObject* panel = found->sceneObject();
  ASSERT_TRUE(panel->isShownInTree()) << "the shop button does nothing";
  EXPECT_GT(Distance(Pixel(shot, middle), before), 0.3f) << "the shop panel is not drawn";
  Transform* title = panel->transform()->Find("ShopCard/ShopTitle");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->sceneObject()->GetBehaviour<Text>()->text, "SHOP");
  EXPECT_GT(FindInk(shot, ScreenRectOf(title), title->sceneObject()->GetBehaviour<Text>()->color, 0.3f).count, 50)
      << "the shop's title is not drawn";
  // A press on the panel reaches nothing below it; OK closes it.
  Tap(middle);
  Frames(2);
  EXPECT_FALSE(MainObjMovement::mom->startmove()) << "a press on the shop started the level";
  Tap(ScreenRectOf(panel->transform()->Find("ShopCard/ShopClose")).center());
  Frames(2);
  EXPECT_FALSE(panel->isShownInTree());
  EXPECT_LT(Distance(Pixel(Shot(), middle), before), 0.05f);
}

// A video button covers the screen with the video: its seconds count down and it ends watched;
// closed early it ends skipped, without the reward. One tap shows one video, and each ad button
// hears its start once.
TEST_F(Played, AVideoCountsDownAndClosesEarly) {
  UIController* ui = scene().ui;
  LocalAdService& ads = game_->ads();
  ads.videoSeconds = 3;
  Button* side = ui->btnSideAds->GetBehaviour<Button>();
  ASSERT_TRUE(FramesUntil([&] { return side->sceneObject()->isShownInTree() && side->interactable; }, 240));
  const Vector2 middle{kW * 0.8f, kH * 0.3f};  // beside the countdown
  const Color before = Pixel(Shot(), middle);
  const int level = Vars::currentLevel;

  LogCapture log;
  Tap(ScreenRectOf(side->transform()).center());
  ASSERT_EQ(ads.shown().size(), 1u) << "one tap, one video";
  EXPECT_EQ(log.Count("VIDEO STARTED, YOU CAN LOAD STUF IN BACKGROUND"), static_cast<int>(ads.listenerCount()));
  ASSERT_NE(ads.overlay(), nullptr) << "no sign of a video";
  auto shot = Shot("video");
  const Color cover{0.05f, 0.05f, 0.08f, 1};
  EXPECT_LT(Distance(Pixel(shot, middle), cover), 0.25f) << "the video does not cover the screen";
  EXPECT_GT(Distance(before, cover), 0.3f);
  Text* count = ads.overlayCountdown();
  ASSERT_NE(count, nullptr);
  const Rect digits = LayoutRect::Of(count->sceneObject())->screenRect();
  EXPECT_GT(FindInk(shot, digits, Color::white(), 0.3f).count, 100) << "the countdown is not drawn";
  EXPECT_GT(FindInk(shot, ScreenRectOf(ads.overlayClose()->transform()), Color::white(), 0.3f).count, 20)
      << "the close button has no cross";
  std::vector<std::string> seen{count->text};
  for (int i = 0; i < 200 && ads.overlay(); ++i) {
    Frames(1);
    if (ads.overlay() && ads.overlayCountdown()->text != seen.back()) seen.push_back(ads.overlayCountdown()->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
  EXPECT_EQ(ads.overlay(), nullptr) << "the video never ended";
  EXPECT_TRUE(log.Contains("SUCCES SkipLevel")) << "watched to the end, yet no reward";
  EXPECT_EQ(Vars::currentLevel, level + 1);

  // The next video closed early: skipped, no reward, the screen as before.
  ASSERT_TRUE(FramesUntil([&] { return side->sceneObject()->isShownInTree() && side->interactable; }, 240));
  LogCapture second;
  Tap(ScreenRectOf(side->transform()).center());
  ASSERT_NE(ads.overlay(), nullptr);
  Frames(30);
  Tap(ScreenRectOf(ads.overlayClose()->transform()).center());
  EXPECT_EQ(ads.overlay(), nullptr) << "the close button does not close the video";
  EXPECT_GE(second.Count("VIDEO SKIPPED"), 1);
  EXPECT_FALSE(second.Contains("SUCCES"));
  EXPECT_EQ(Vars::currentLevel, level + 1);
  Frames(2);
  EXPECT_GT(Distance(Pixel(Shot("video-closed"), middle), cover), 0.3f) << "the video's cover stays on the screen";
  EXPECT_FALSE(MainObjMovement::mom->startmove()) << "the close press reached the game below";
}
