// How a level ends on the screen: the last gate and the result, the wall fading behind the block,
// a crash, the result's buttons, and the first lesson's hand on a narrow phone. The game in a
// real window, stepped frame by frame, its frames read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "content/GameScene.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Storage.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "tests/e2e/WindowGame.h"
#include "ui/FinalSceneLogic.h"
#include "ui/PassMark.h"
#include "ui/TutorialHand.h"
#include "ui/UIController.h"
#include "ui/UImsgsAnimation.h"

using namespace cm;

namespace {
using test::Distance;

void Save(const std::shared_ptr<Texture>& shot, const std::string& name) {
  if (const char* dir = std::getenv("CARVEMOOR_SHOTS"))
    Storage::WriteAllBytes(std::string(dir) + "/" + name + ".png", ImageConversion::EncodeToPNG(*shot));
}

Color Pixel(const std::shared_ptr<Texture>& shot, Vector2 p) {
  return shot->GetPixel(std::clamp(static_cast<int>(p.x), 0, shot->width() - 1),
                        std::clamp(static_cast<int>(p.y), 0, shot->height() - 1));
}

Vector2 OnScreen(const Camera* cam, Vector3 world) {
  const Vector3 s = cam->WorldToScreen(world);
  return {s.x, s.y};
}

// The screen box of every vertex of the object's mesh.
Rect ScreenBox(const Camera* cam, SceneObject* o) {
  const Mesh& mesh = *o->GetBehaviour<MeshHolder>()->commonMesh;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (Vector3 v : mesh.vertices) {
    const Vector2 p = OnScreen(cam, o->transform()->LocalToWorld(v));
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

Rect ScreenRectOf(SceneObject* o) { return LayoutRect::Of(o)->screenRect(); }

class Ends : public test::WindowGame {
 protected:
  const GameScene::Handles& scene() const { return game_->scene(); }
  // The level prepared as a restart prepares it.
  void Prepare(Autopilot& pilot, int level) {
    ASSERT_TRUE(FramesUntil([&] { return pilot.LevelReady(); }, 240));
    Vars::currentLevel = level;
    scene().ui->StartGame();
    ASSERT_TRUE(FramesUntil([&] { return pilot.LevelReady() && Vars::currentLevel == level; }, 240));
  }
};

// Read back every frame of a level played by the autopilot: from the last pass to the result
// panel, the share of pure yellow and the block's place; while a passed sign fades, whether its
// symbol is drawn whole.
class EndProbe : public EngineSystem {
 public:
  EndProbe(GlRenderer& renderer, const GameScene::Handles& scene) : renderer_(renderer), scene_(scene) {}
  float worstYellow = 0;
  int endFrames = 0;
  /// Frames after the block was hidden whose pixel at the block's place differs from before.
  int blockGone = 0, blockHidden = 0;
  /// Fading signs: frames seen, and frames whose short stroke is lost in the plate while the
  /// long one shows.
  int fading = 0, strokeLost = 0;

  void Render() override {
    if (scene_.result->PanelFinal->isShownInTree()) return;
    GameController* gc = GameController::gc;
    const bool end = GameController::gate > 0 && GameController::gate == static_cast<int>(gc->Portals.size());
    const bool sign = FadingSign();
    if (!end && !sign) return;
    auto shot = renderer_.ReadScreen();
    if (sign) ReadSign(shot);
    if (!end) return;
    ++endFrames;
    int yellow = 0, n = 0;
    for (int y = 0; y < shot->height(); y += 4)
      for (int x = 0; x < shot->width(); x += 4, ++n)
        if (Distance(shot->GetPixel(x, y), Color(1, 1, 4 / 255.0f)) < 0.08f) ++yellow;
    const float share = static_cast<float>(yellow) / n;
    if (share > worstYellow) {
      worstYellow = share;
      Save(shot, "end-yellow");
    }
    // The block's middle on the screen, and its colour there, while it is shown; after it is
    // hidden for the drop copy, the same place keeps that colour.
    if (gc->mainObj && gc->mainObj->isShownInTree()) {
      blockAt_ = OnScreen(scene_.mainCamera, gc->mainObj->transform()->position());
      blockColour_ = Pixel(shot, blockAt_);
      seen_ = true;
    } else if (seen_ && scene_.mainCamera->sceneObject()->isShownInTree()) {
      ++blockHidden;
      if (Distance(Pixel(shot, blockAt_), blockColour_) > 0.2f) {
        if (!blockGone) Save(shot, "end-block-gone");
        ++blockGone;
      }
    }
  }

 private:
  // The pass sign half faded with the wall behind the block.
  bool FadingSign() const {
    SceneObject* good = PassMark::goodS.get();
    if (!good || !good->isShownInTree()) return false;
    auto* plate = good->GetBehaviour<MeshDrawer>();
    const float a = plate && plate->sharedMaterial ? plate->sharedMaterial->color().a : 1;
    return a > 0.3f && a < 0.85f;
  }
  void ReadSign(const std::shared_ptr<Texture>& shot) {
    Transform* sign = PassMark::goodS->transform();
    const float side = GameScene::kSignSize;
    // A point of the plate away from both strokes.
    const Color plate = Pixel(shot, OnScreen(scene_.mainCamera, sign->LocalToWorld({0.3f * side, -0.3f * side, 0})));
    // How far each stroke stands out from the plate: the median of five points along it, so
    // sparks or confetti over a part of it change nothing.
    std::vector<float> apart;
    for (Transform* c : sign->children()) {
      const float half = c->sceneObject()->GetBehaviour<MeshHolder>()->commonMesh->bounds.extents.x;
      std::vector<float> d;
      for (float u : {-0.6f, -0.3f, 0.0f, 0.3f, 0.6f})
        d.push_back(Distance(Pixel(shot, OnScreen(scene_.mainCamera, c->LocalToWorld({u * half, 0, 0}))), plate));
      std::nth_element(d.begin(), d.begin() + 2, d.end());
      apart.push_back(d[2]);
    }
    if (apart.size() != 2) return;
    const float shortOne = apart[0], longOne = apart[1];
    ++fading;
    if (longOne > 0.25f && shortOne < 0.5f * longOne) {
      if (!strokeLost) Save(shot, "sign-fade-half");
      ++strokeLost;
    }
  }

  GlRenderer& renderer_;
  const GameScene::Handles& scene_;
  Vector2 blockAt_;
  Color blockColour_;
  bool seen_ = false;
};

}  // namespace

// Levels 1 and 2 to their ends: no frame from the last pass to the result panel shows a flat
// yellow quad over the road, the block stays where it stopped until the panel stands in front
// of it, and every sign that fades with its passed wall keeps its whole tick while it fades.
TEST_F(Ends, TheLastGateLeavesTheBlockInViewAndFadingSignsWhole) {
  Autopilot pilot(*engine_, scene());
  // The signs are read where a perfect pass throws its confetti and sparks: those stay away.
  for (const char* fx : {"Confetti", "Sparks"}) SceneObject::Find(fx)->SetShown(false);
  for (int level : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    Prepare(pilot, level);
    EndProbe probe(renderer_, scene());
    engine_->AddSystem(&probe);
    const Autopilot::LevelResult r = pilot.PlayLevel();
    engine_->RemoveSystem(&probe);
    ASSERT_TRUE(r.completed);
    EXPECT_GT(probe.endFrames, 60);
    // (A crown box's glow flashes pure yellow for a moment; it covers far less.)
    EXPECT_LT(probe.worstYellow, 0.05f) << probe.worstYellow * 100 << " % of a frame is pure yellow";
    EXPECT_GT(probe.blockHidden, 10) << "too few frames between the block's hiding and the result panel";
    EXPECT_EQ(probe.blockGone, 0) << "of " << probe.blockHidden << " frames after the block was hidden";
    EXPECT_GT(probe.fading, 3) << "no sign seen fading";
    EXPECT_EQ(probe.strokeLost, 0) << "of " << probe.fading << " frames of a fading sign lose the tick's short stroke";
  }
}

// After a crash the block and the wall it touched stay in sight above the restart and skip
// buttons: neither button covers any part of the block, nor the hole it should have gone
// through, and the pixels there are the scene's, not a button's.
TEST_F(Ends, AFailureKeepsTheBlockAndTheWallAboveTheButtons) {
  Autopilot pilot(*engine_, scene());
  Prepare(pilot, 1);
  Tap(scene().startButton->rectTransform()->screenRect().center());
  SceneObject* panel = scene().ui->panelCollision.get();
  ASSERT_TRUE(FramesUntil([&] { return panel->isShownInTree(); }, 1200)) << "the uncut block never crashed";
  Frames(40);
  auto shot = renderer_.ReadScreen();
  Save(shot, "crash-panel");
  const Camera* cam = scene().mainCamera;
  const Rect block = ScreenBox(cam, GameController::gc->mainObj.get());
  SceneObject* wall = GameController::gc->Portals[GameController::gate].get();
  const Vector2 hole = OnScreen(cam, wall->transform()->position());
  Button* skip = nullptr;
  for (Button* b : panel->GetBehavioursInChildren<Button>())
    if (b != scene().restartButton) skip = b;
  ASSERT_NE(skip, nullptr);
  for (Button* b : {scene().restartButton, skip}) {
    SCOPED_TRACE(b->sceneObject()->name);
    const Rect r = b->rectTransform()->screenRect();
    EXPECT_FALSE(Overlap(r, block)) << "the button covers the block: button " << r.y << ".." << r.yMax()
                                    << ", block " << block.y << ".." << block.yMax();
    EXPECT_FALSE(r.Contains(hole)) << "the button covers the wall's hole";
    EXPECT_LT(r.yMax(), block.yMin()) << "the button is not below the block";
    const Color face = b->GetBehaviour<Image>()->color;
    EXPECT_GT(Distance(Pixel(shot, block.center()), face), 0.3f) << "the block's middle shows the button's face";
  }
}

// Continuing from the result screen takes the doubling offer with its button: "WATCH TO DOUBLE"
// is gone from the screen while the diamond flies.
TEST_F(Ends, ContinueTakesTheDoubleOfferAway) {
  FinalSceneLogic* fsl = scene().result;
  fsl->SetFinalData(1.0f, 0);
  Button* cont = fsl->btnContineu.get();
  ASSERT_TRUE(FramesUntil([&] { return cont->sceneObject()->isShownInTree(); }, 600));
  SceneObject* offer = scene().ui->uiAnim->finalAd.get();
  ASSERT_TRUE(offer->isShownInTree());
  const Rect r = ScreenRectOf(offer);
  // The pixels of its rectangle the offer draws: the frame against the same frame without it.
  const auto drawnByOffer = [&] {
    auto with = renderer_.ReadScreen();
    const bool was = offer->isShown();
    offer->SetShown(false);
    engine_->Frame(0);
    auto without = renderer_.ReadScreen();
    offer->SetShown(was);
    engine_->Frame(0);
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.yMax()); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
        if (Distance(with->GetPixel(x, y), without->GetPixel(x, y)) > 0.1f) ++n;
    return std::make_pair(n, with);
  };
  ASSERT_GT(drawnByOffer().first, 200) << "the offer is not drawn before continuing";
  Tap(cont->rectTransform()->screenRect().center());
  Frames(10);
  auto [drawn, shot] = drawnByOffer();
  Save(shot, "after-continue");
  EXPECT_FALSE(offer->isShownInTree());
  EXPECT_LT(drawn, 20) << "\"WATCH TO DOUBLE\" stays without its button";
}

// The side buttons that come back with the level map on the result screen stand clear of the
// result card, by a finger's width (9 mm, 70 reference pixels) or more; between them the dimmed
// scene shows.
TEST_F(Ends, TheSideButtonsStandClearOfTheResultCard) {
  FinalSceneLogic* fsl = scene().result;
  fsl->SetFinalData(1.0f, 0);
  UIController* ui = scene().ui;
  ASSERT_TRUE(FramesUntil([&] { return ui->btnSideAds->isShownInTree() && fsl->PanelFinal->isShownInTree(); },
                          600));
  Frames(5);
  auto shot = renderer_.ReadScreen();
  Save(shot, "result-sides");
  Transform* cardT = fsl->PanelFinal->transform()->Find("ResultCard");
  ASSERT_NE(cardT, nullptr);
  const Rect card = ScreenRectOf(cardT->sceneObject());
  const Rect left = ScreenRectOf(ui->btnSideAds.get()), right = ScreenRectOf(ui->btnSideShop.get());
  const float finger = 70 * LayoutRect::Of(cardT->sceneObject())->screenScale().x;
  EXPECT_GE(card.xMin() - left.xMax(), finger) << "the skip button crowds the card";
  EXPECT_GE(right.xMin() - card.xMax(), finger) << "the shop button crowds the card";
  const Color cardFace = Pixel(shot, {card.xMin() + 4, card.center().y});
  for (float x : {(left.xMax() + card.xMin()) / 2, (card.xMax() + right.xMin()) / 2})
    EXPECT_GT(Distance(Pixel(shot, {x, left.center().y}), cardFace), 0.3f) << "no gap at x " << x;
}

namespace {
// The first level on a narrow phone screen.
class NarrowTutorial : public Ends {
 protected:
  NarrowTutorial() {
    width_ = 360;
    height_ = 800;
  }
};
}  // namespace

// At 360 x 800 the hand showing the first cut stays whole on the screen through its whole
// showing: its picture never crosses an edge, and at the far end of its slide nothing of it is
// drawn against the right edge.
TEST_F(NarrowTutorial, TheHandStaysWholeOnANarrowScreen) {
  ASSERT_EQ(Vars::currentLevel, 0);
  Autopilot pilot(*engine_, scene());
  ASSERT_TRUE(FramesUntil([&] { return pilot.LevelReady(); }, 240));
  Tap(scene().startButton->rectTransform()->screenRect().center());
  ASSERT_TRUE(FramesUntil([] { return GameController::gc->tutorialActive; }, 60));
  SceneObject* layer = SceneObject::Find("TutorialHand");
  ASSERT_NE(layer, nullptr);
  TutorialHand* hand = layer->GetBehaviour<TutorialHand>();
  ASSERT_TRUE(FramesUntil([&] { return hand->shown(); }, 30));
  SceneObject* picture = hand->hand.get();
  // The pixels the hand's layer draws (the frame against the same frame without the layer): how
  // many, and how far right the rightmost is.
  const auto drawn = [&] {
    auto with = renderer_.ReadScreen();
    layer->SetShown(false);
    engine_->Frame(0);
    auto without = renderer_.ReadScreen();
    layer->SetShown(true);
    engine_->Frame(0);
    int n = 0, right = -1;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (Distance(with->GetPixel(x, y), without->GetPixel(x, y)) > 0.1f) ++n, right = std::max(right, x);
    Save(with, "narrow-hand-end");
    return std::make_pair(n, right);
  };
  const int cycle = static_cast<int>(TutorialHand::kCycle / test::kDt);
  bool measured = false;
  int count = 0, rightmost = 0;
  float left = 1e9f, right = -1e9f, bottom = 1e9f, top = -1e9f;
  for (int f = 0; f < 2 * cycle; ++f) {
    Frames(1);
    if (!picture->isShownInTree()) continue;
    const Rect r = ScreenRectOf(picture);
    left = std::min(left, r.xMin()), right = std::max(right, r.xMax());
    bottom = std::min(bottom, r.yMin()), top = std::max(top, r.yMax());
    // While it holds at the far end of its slide, the whole picture is drawn inside the screen.
    const float t = std::fmod(f * test::kDt + 1e-4f, TutorialHand::kCycle);
    if (!measured && t > TutorialHand::kPress + TutorialHand::kSlide + 0.1f &&
        t < TutorialHand::kPress + TutorialHand::kSlide + TutorialHand::kHold) {
      std::tie(count, rightmost) = drawn();
      measured = true;
    }
  }
  EXPECT_GE(left, 0.0f);
  EXPECT_LE(right, static_cast<float>(width_)) << "the hand crosses the right edge";
  EXPECT_GE(bottom, 0.0f);
  EXPECT_LE(top, static_cast<float>(height_));
  ASSERT_TRUE(measured);
  EXPECT_GT(count, 200) << "no hand drawn";
  EXPECT_LT(rightmost, width_ - 1) << "the hand runs into the right edge";
}
