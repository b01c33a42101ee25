// What the player sees, in the game's frames read back from a real window (tests/e2e/Played.h):
// the view along a level: the block's light on every piece of the path, no frame of one colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/Autopilot.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/Storage.h"
#include "platform/core/Transform.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "tests/e2e/Played.h"
#include "ui/FinalSceneLogic.h"
#include "ui/UIController.h"

using namespace cm;
using cm::test::Distance;
using cm::test::kH;
using cm::test::kW;
using cm::test::Played;

namespace {
// Reads the frame just drawn, every few frames while the block rides: the colour of the block's
// face toward the camera, and the camera's heading.
class FrontFaceProbe : public EngineSystem {
 public:
  FrontFaceProbe(GlRenderer& renderer, const GameScene::Handles& scene, const Autopilot& pilot)
      : renderer_(renderer), scene_(scene), pilot_(pilot) {}
  struct Sample {
    float heading;
    Color colour;
  };
  std::vector<Sample> samples;

  void Render() override {
    if (++frame_ % 10 != 0 || !MainObjMovement::mom || !MainObjMovement::mom->startmove()) return;
    const std::vector<Vector2> outline = pilot_.BlockSilhouette();
    if (outline.size() < 3) return;
    Vector2 c{0, 0};
    for (Vector2 p : outline) c = c + p;
    c = c * (1.0f / outline.size());
    Transform* parent = scene_.mainObjParent;
    Camera* cam = scene_.mainCamera;
    // The face nearer the camera, a little inside it.
    const float face = parent->WorldToLocal(cam->transform()->position()).z > 0 ? 0.45f : -0.45f;
    const Vector3 s = cam->WorldToScreen(parent->LocalToWorld({c.x, c.y, face}));
    auto shot = renderer_.ReadScreen();
    // The middle of five pixels by brightness, so a passing crown or diamond spoils no sample.
    std::vector<Color> near;
    for (Vector2 d : {Vector2{0, 0}, Vector2{-6, 0}, Vector2{6, 0}, Vector2{0, -6}, Vector2{0, 6}})
      near.push_back(shot->GetPixel(static_cast<int>(s.x + d.x), static_cast<int>(s.y + d.y)));
    std::sort(near.begin(), near.end(), [](Color a, Color b) { return a.r + a.g + a.b < b.r + b.g + b.b; });
    const Vector3 f = cam->transform()->forward();
    samples.push_back({std::atan2(f.x, f.z) * 57.2958f, near[2]});
    if (samples.size() % 8 == 0) {
      if (const char* dir = std::getenv("CARVEMOOR_SHOTS"))
        Storage::WriteAllBytes(std::string(dir) + "/path-" + std::to_string(samples.size()) + ".png",
                               ImageConversion::EncodeToPNG(*shot));
    }
  }

 private:
  GlRenderer& renderer_;
  const GameScene::Handles& scene_;
  const Autopilot& pilot_;
  int frame_ = 0;
};

// The median of each channel: a crown, a sign or the wall passing in front spoils no piece.
Color MedianColour(std::vector<Color> cs) {
  const auto mid = [&](float Color::*c) {
    std::nth_element(cs.begin(), cs.begin() + cs.size() / 2, cs.end(),
                     [&](const Color& a, const Color& b) { return a.*c < b.*c; });
    return cs[cs.size() / 2].*c;
  };
  return Color(mid(&Color::r), mid(&Color::g), mid(&Color::b));
}
}  // namespace

// Along a level whose path turns, the block's face toward the camera keeps one colour: the
// light turns with the view, so no piece of the path shows it in shadow.
TEST_F(Played, BlockReadsTheSameOnEveryPieceOfThePath) {
  Autopilot pilot(*engine_, scene());
  // Level 24 turns right, level 29 left (the first table's levels 4 and 5); each is built as a
  // restart builds it.
  for (int level : {24, 29}) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(FramesUntil([&] { return pilot.LevelReady(); }, 240));
    Vars::currentLevel = level;
    scene().ui->StartGame();
    ASSERT_TRUE(FramesUntil([&] { return pilot.LevelReady() && Vars::currentLevel == level; }, 240));
    FrontFaceProbe probe(renderer_, scene(), pilot);
    engine_->AddSystem(&probe);
    const Autopilot::LevelResult r = pilot.PlayLevel();
    engine_->RemoveSystem(&probe);
    ASSERT_TRUE(r.completed);
    // The samples on each straight piece, by heading (a quarter turn apart).
    std::vector<std::pair<int, std::vector<Color>>> pieces;
    for (const auto& s : probe.samples) {
      const int quarter = static_cast<int>(std::lround(s.heading / 90.0f));
      if (std::fabs(s.heading - quarter * 90.0f) > 3.0f) continue;  // mid-turn
      if (pieces.empty() || pieces.back().first != quarter) pieces.push_back({quarter, {}});
      pieces.back().second.push_back(s.colour);
    }
    std::erase_if(pieces, [](const auto& p) { return p.second.size() < 5; });
    ASSERT_GE(pieces.size(), 2u) << "the path of this level does not turn";
    const Color first = MedianColour(pieces.front().second);
    EXPECT_GT(first.r + first.g + first.b, 1.0f) << "the block is dark on the first piece";
    for (const auto& [quarter, colours] : pieces) {
      const Color c = MedianColour(colours);
      EXPECT_LT(Distance(c, first), 0.1f) << "heading " << quarter * 90 << ": " << c.r << " " << c.g << " " << c.b
                                          << " against " << first.r << " " << first.g << " " << first.b;
    }
  }
}

namespace {
// From the first pass until the result panel is up, the share of each frame taken by its most
// common colour (colours rounded to 16 steps a channel, every sixth pixel): the worst frame after
// a pass on the way, and the worst at the level's end (from the last pass on).
class OneColourProbe : public EngineSystem {
 public:
  OneColourProbe(GlRenderer& renderer, const GameScene::Handles& scene) : renderer_(renderer), scene_(scene) {}
  float worstOnTheWay = 0, worstAtTheEnd = 0;
  int onTheWay = 0, atTheEnd = 0;

  void Render() override {
    if (done_ || GameController::gate < 1) return;
    if (scene_.result->PanelFinal->isShownInTree()) {
      done_ = true;
      return;
    }
    const bool end = GameController::gate == static_cast<int>(GameController::gc->Portals.size());
    auto shot = renderer_.ReadScreen();
    std::vector<int> count(4096, 0);
    int n = 0;
    for (int y = 0; y < kH; y += 6)
      for (int x = 0; x < kW; x += 6, ++n) {
        const Color c = shot->GetPixel(x, y);
        const auto q = [](float v) { return std::clamp(static_cast<int>(v * 15.99f), 0, 15); };
        ++count[q(c.r) * 256 + q(c.g) * 16 + q(c.b)];
      }
    const float share = static_cast<float>(*std::max_element(count.begin(), count.end())) / n;
    float& worst = end ? worstAtTheEnd : worstOnTheWay;
    ++(end ? atTheEnd : onTheWay);
    if (share > worst) {
      worst = share;
      if (const char* dir = std::getenv("CARVEMOOR_SHOTS"))
        Storage::WriteAllBytes(std::string(dir) + (end ? "/one-colour-end.png" : "/one-colour-pass.png"),
                               ImageConversion::EncodeToPNG(*shot));
    }
  }

 private:
  GlRenderer& renderer_;
  const GameScene::Handles& scene_;
  bool done_ = false;
};
}  // namespace

// After every pass the camera goes on behind the block without flying into the wall, and at the
// level's end the block's run through the crowns is shown as a scene until the result panel
// stands in front of it: no frame is (nearly) all one colour, the wall's or black.
TEST_F(Played, NoFrameIsOneColourAfterAPassOrAtTheLevelEnd) {
  Autopilot pilot(*engine_, scene());
  for (int level : {2, 3}) {  // two gates each, the second straight on or after a turn
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(FramesUntil([&] { return pilot.LevelReady(); }, 240));
    Vars::currentLevel = level;
    scene().ui->StartGame();
    ASSERT_TRUE(FramesUntil([&] { return pilot.LevelReady() && Vars::currentLevel == level; }, 240));
    OneColourProbe probe(renderer_, scene());
    engine_->AddSystem(&probe);
    const Autopilot::LevelResult r = pilot.PlayLevel();
    engine_->RemoveSystem(&probe);
    ASSERT_TRUE(r.completed);
    EXPECT_GT(probe.onTheWay, 30) << "too few frames between the passes";
    EXPECT_GT(probe.atTheEnd, 60) << "too few frames at the level's end";
    EXPECT_LT(probe.worstOnTheWay, 0.75f) << "a frame after a pass is " << probe.worstOnTheWay * 100 << " % one colour";
    EXPECT_LT(probe.worstAtTheEnd, 0.75f) << "a frame at the level's end is " << probe.worstAtTheEnd * 100
                                          << " % one colour";
  }
}
