// The first level's hand in a real window: drawn where the first cut runs, moving along it, out
// of the way of the player's swipe, gone after the first cut, and never on a later level. The
// hand's pixels are the difference between a frame and the same frame drawn without its layer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "content/TutorialSwipe.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Storage.h"
#include "platform/core/Transform.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/WidgetInput.h"
#include "slicing/VolumeCalculation.h"
#include "tests/e2e/WindowGame.h"
#include "ui/TutorialHand.h"
#include "ui/UIController.h"

using namespace cm;

namespace {
using test::kDt;
using test::kH;
using test::kW;

struct HandPixels {
  int count = 0;   ///< pixels the hand's layer changes
  Vector2 centre;  ///< their centroid
};

class Tutorial : public test::WindowGame {
 protected:
  const GameScene::Handles& scene() const { return game_->scene(); }
  void StartLevel() {
    ASSERT_TRUE(FramesUntil([&] { return Autopilot(*engine_, scene()).LevelReady(); }, 240));
    Tap(scene().startButton->rectTransform()->screenRect().center());
    ASSERT_TRUE(FramesUntil([] { return MainObjMovement::mom->startmove() || GameController::gc->tutorialActive; }, 30))
        << "the level did not start";
  }
  static SceneObject* Layer() { return SceneObject::Find("TutorialHand"); }
  static TutorialHand* Hand() { return Layer() ? Layer()->GetBehaviour<TutorialHand>() : nullptr; }

  std::shared_ptr<Texture> Shot(const std::string& name = "") {
    auto shot = renderer_.ReadScreen();
    if (const char* dir = std::getenv("CARVEMOOR_SHOTS"); dir && !name.empty())
      Storage::WriteAllBytes(std::string(dir) + "/" + name + ".png", ImageConversion::EncodeToPNG(*shot));
    return shot;
  }
  // The pixels `o` draws: the frame as it is against the same frame (no time passing) drawn
  // without `o`.
  std::vector<Vector2> DrawnBy(SceneObject* o, const std::string& name = "") {
    auto with = Shot(name);
    o->SetShown(false);
    engine_->Frame(0);
    auto without = Shot();
    o->SetShown(true);
    std::vector<Vector2> drawn;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (test::Distance(with->GetPixel(x, y), without->GetPixel(x, y)) > 0.1f)
          drawn.push_back({static_cast<float>(x), static_cast<float>(y)});
    return drawn;
  }
  HandPixels HandOnScreen(const std::string& name = "") {
    const std::vector<Vector2> drawn = DrawnBy(Layer(), name);  // found while active
    HandPixels h;
    h.count = static_cast<int>(drawn.size());
    double sx = 0, sy = 0;
    for (const Vector2& p : drawn) sx += p.x, sy += p.y;
    if (h.count) h.centre = {static_cast<float>(sx / h.count), static_cast<float>(sy / h.count)};
    return h;
  }
  static float BlockVolume() {
    return VolumeCalculation::VolumeOfMesh(*GameController::gc->mainObj->GetBehaviour<MeshHolder>()->commonMesh);
  }

};

}  // namespace

// On level 0 the hand shows on the screen and moves along the cut the first gate asks for; a
// swipe pressed right where the hand is cuts the block (the hand takes no input), and from then
// on the hand is gone, also once the block rides on.
TEST_F(Tutorial, HandShowsTheFirstCutMovesAlongItAndGoesAfterTheCut) {
  ASSERT_EQ(Vars::currentLevel, 0);
  StartLevel();
  ASSERT_TRUE(FramesUntil([] { return GameController::gc->tutorialActive; }, 30));
  ASSERT_NE(Hand(), nullptr);
  ASSERT_TRUE(FramesUntil([] { return Hand()->shown(); }, 30)) << "no hand on level 0";
  Vector2 from, to;
  ASSERT_TRUE(TutorialSwipe::Swipe(scene().mainCamera, from, to));

  // Two moments of one slide: the hand's pixels are there, near its fingertip, and they move
  // the way the swipe goes.
  Frames(static_cast<int>((TutorialHand::kPress + 0.15f) / kDt));
  const Vector2 tip1 = Hand()->tip();
  const HandPixels early = HandOnScreen("tutorial-hand-early");
  Frames(static_cast<int>(0.5f / kDt));
  const Vector2 tip2 = Hand()->tip();
  const HandPixels late = HandOnScreen("tutorial-hand-late");
  for (const HandPixels* h : {&early, &late}) EXPECT_GT(h->count, 1500) << "the hand is not drawn";
  EXPECT_LT(Vector2::Distance(early.centre, tip1), 140.0f) << "the hand is not where its fingertip is";
  const Vector2 moved = late.centre - early.centre;
  EXPECT_GT(moved.magnitude(), 40.0f) << "the hand stands still on the screen";
  EXPECT_GT(Vector2::Dot(moved.normalized(), (to - from).normalized()), 0.9f) << "the hand does not follow the cut";
  EXPECT_GT(Vector2::Dot(tip2 - tip1, to - from), 0.0f);

  // The next showing starts afresh at the start of the swipe: press there, under the hand.
  ASSERT_TRUE(FramesUntil([&] { return Hand()->shown() && Vector2::Distance(Hand()->tip(), from) < 1.0f; },
                          static_cast<int>(2 * TutorialHand::kCycle / kDt)));
  Frames(static_cast<int>(0.8f * TutorialHand::kPress / kDt));  // pressing, still at the start
  ASSERT_LT(Vector2::Distance(Hand()->tip(), from), 1.0f);
  EXPECT_GT(HandOnScreen("tutorial-press").count, 1500);
  // Nothing of the hand is a pointer target: what is under it takes the press.
  for (Vector2 p : {from, from + Vector2(30, -40), from + Vector2(0, -80)}) {
    Graphic* g = WidgetInput::RaycastTopmost(p);
    for (Transform* t = g ? g->sceneObject()->transform() : nullptr; t; t = t->parent())
      EXPECT_NE(t->sceneObject(), Layer()) << "the hand takes the pointer at " << p;
  }
  EXPECT_FLOAT_EQ(BlockVolume(), 1.0f);
  Input::QueuePointerMove(from);
  Input::QueuePointerDown(from);
  Frames(1);
  for (int i = 1; i <= 6; ++i) {
    Input::QueuePointerMove(from + (to - from) * (i / 6.0f));
    Frames(1);
  }
  EXPECT_EQ(HandOnScreen().count, 0) << "the hand shows during the player's swipe";
  Input::QueuePointerUp(to);
  Frames(2);
  EXPECT_LT(BlockVolume(), 0.95f) << "the swipe along the hand did not cut";
  EXPECT_FALSE(GameController::gc->tutorialActive);
  EXPECT_EQ(HandOnScreen("tutorial-after-cut").count, 0) << "the hand outlives the first cut";
  for (int i = 0; i < 4; ++i) {
    Frames(30);
    EXPECT_FALSE(Hand()->shown());
    EXPECT_EQ(HandOnScreen().count, 0) << "the hand came back " << (i + 1) * 0.5 << " s after the cut";
  }
}

// Past the first level the hand never shows, before or during the run.
TEST_F(Tutorial, NoHandOnLevelThree) {
  ASSERT_TRUE(FramesUntil([&] { return Autopilot(*engine_, scene()).LevelReady(); }, 240));
  Vars::currentLevel = 2;
  GameController::gc->PlayWithTap();  // on to level 3
  ASSERT_EQ(Vars::currentLevel, 3);
  StartLevel();
  for (int i = 0; i < 6; ++i) {
    Frames(20);
    ASSERT_NE(Hand(), nullptr);
    EXPECT_FALSE(Hand()->shown());
    EXPECT_EQ(HandOnScreen(i == 0 ? "tutorial-level3" : "").count, 0) << "a hand on level 3";
  }
}

// The hint's words and the hand's dotted path share the screen without touching: no letter is
// drawn under a dot of the trail. The letters are the difference between a frame and the same
// frame without the hint; the dots sit where the hand leaves them along the first cut.
TEST_F(Tutorial, TheHintStaysClearOfTheDottedPath) {
  StartLevel();
  ASSERT_TRUE(FramesUntil([] { return GameController::gc->tutorialActive; }, 30));
  ASSERT_TRUE(FramesUntil([] { return Hand() && Hand()->shown(); }, 30));
  Vector2 from, to;
  ASSERT_TRUE(TutorialSwipe::Swipe(scene().mainCamera, from, to));
  SceneObject* hint = SceneObject::Find("TutorialText");
  ASSERT_NE(hint, nullptr);
  SceneObject* layer = Layer();
  const float dotRadius = 17 * LayoutRect::Of(layer)->screenScale().x + 3;  // the dots are 34 units across
  const size_t dots = Hand()->trail.size();
  layer->SetShown(false);
  engine_->Frame(0);
  const std::vector<Vector2> letters = DrawnBy(hint, "tutorial-hint");
  layer->SetShown(true);
  int covered = 0;
  for (const Vector2& p : letters)
    for (size_t i = 0; i < dots; ++i) {
      const Vector2 dot = from + (to - from) * (static_cast<float>(i) / static_cast<float>(dots - 1));
      if (Vector2::Distance(p, dot) <= dotRadius) {
        ++covered;
        break;
      }
    }
  EXPECT_GT(letters.size(), 500u) << "the hint is not drawn";
  EXPECT_EQ(covered, 0) << "letters of the hint lie under the hand's dots (" << from << " to " << to << ")";
}
