// The target readable: the game in a real window, portrait (540 x 960) and landscape (960 x 540),
// played by the autopilot, its frames read back from the level's start and from every pass until
// the next gate: the next hole's shape and its sign stand on the screen large enough to read, and
// the sign tells the truth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "content/GameScene.h"
#include "content/HoleShapes.h"
#include "content/TutorialSwipe.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Storage.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "tests/e2e/WindowGame.h"
#include "ui/NextGateCard.h"
#include "ui/PassMark.h"
#include "ui/UIController.h"

using namespace cm;

namespace {
using test::Distance;

// Inside a convex anticlockwise polygon by at least `margin` (negative: outside by at least it).
float Depth(Vector2 p, const std::vector<Vector2>& poly) {
  float d = 1e9f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const Vector2 e = (b - a).normalized();
    d = std::min(d, e.x * (p.y - a.y) - e.y * (p.x - a.x));
  }
  return d;
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Every sixth frame while the block rides toward a gate: where the card shows the next hole, how
// large, whether its picture is that hole's shape and its sign the live verdict; and, for the
// note, how large the gate's own hole and sign are drawn in the scene.
class TargetProbe : public EngineSystem {
 public:
  /// `shortSide`: the window's shorter side in pixels.
  TargetProbe(GlRenderer& renderer, const GameScene::Handles& scene, int shortSide)
      : renderer_(renderer), scene_(scene), shortSide_(static_cast<float>(shortSide)) {}
  int frames = 0, missing = 0, small = 0, covering = 0, wrongShape = 0, wrongSign = 0, passSigns = 0;
  float leastCard = 1e9f, leastSign = 1e9f;
  /// The scene's own hole width and sign side on the screen (px) in the first second after the
  /// level's start or a pass: the smallest seen.
  float sceneHole = 1e9f, sceneSign = 1e9f;

  void Render() override {
    if (++tick_ % 6 != 0 || !MainObjMovement::mom || !MainObjMovement::mom->startmove()) return;
    GameController* gc = GameController::gc;
    const int next = GameController::gate;
    if (next >= static_cast<int>(gc->Portals.size())) return;
    SceneObject* part = gc->Portals[next].get();
    if (next != lastGate_) {
      lastGate_ = next;
      since_ = 0;
    }
    since_ += 6;
    ++frames;
    Transform* gateT = part->transform()->parent();
    const HoleShapes::Shape* shape = HoleShapes::Find(TutorialSwipe::ShapeName(gateT->sceneObject()->name));
    if (!shape) return;
    if (since_ <= 60) MeasureScene(gateT, *shape);

    SceneObject* card = SceneObject::Find("NextGate");
    if (!card || !card->isShownInTree()) {
      ++missing;
      return;
    }
    auto shot = renderer_.ReadScreen();
    const Rect pic = LayoutRect::Of(card)->screenRect();
    const Rect sign = LayoutRect::Of(card->transform()->Find("NextGateSign")->sceneObject())->screenRect();
    leastCard = std::min(leastCard, std::min(pic.width, pic.height));
    leastSign = std::min(leastSign, std::min(sign.width, sign.height));
    // 15 % of the short side across, the sign 48 px on a 540 px short side.
    if (std::min(pic.width, pic.height) < 0.15f * shortSide_ || std::min(sign.width, sign.height) < 48.0f / 540 * shortSide_)
      ++small;
    if (Covers(pic, sign, gateT, *shape)) {
      if (!covering) Save(shot, "target-covering");
      ++covering;
    }

    // The picture spans 1.3 gate units: inside the hole it shows the pale sky, outside it the wall.
    const Color sky = Color::FromBytes(240, 250, 255), wall = Color::FromBytes(90, 168, 240);
    int wrong = 0, n = 0;
    for (float v = -0.42f; v <= 0.42f; v += 0.04f)
      for (float u = -0.42f; u <= 0.42f; u += 0.04f) {
        const Vector2 g{u * 1.3f, v * 1.3f};
        const float depth = Depth(g, shape->outline);
        const Color c = shot->GetPixel(static_cast<int>(pic.center().x + u * pic.width),
                                       static_cast<int>(pic.center().y + v * pic.height));
        if (depth > 0.04f) {
          ++n;
          wrong += Distance(c, sky) > 0.15f;
        } else if (depth < -0.08f && std::fabs(std::fabs(g.x) - 0.475f) > 0.03f && std::fabs(std::fabs(g.y) - 0.475f) > 0.03f) {
          ++n;  // (the block's thin outline crosses the wall: its line is left out)
          wrong += Distance(c, wall) > 0.2f;
        }
      }
    if (wrong > n / 25) {
      if (!wrongShape) Save(shot, "target-wrong-shape");
      ++wrongShape;
    }
    // The verdict: the scene's own sign when it stands at this gate, else the cross.
    const bool fits = PassMark::goodS && PassMark::goodS->isShownInTree() &&
                      Vector3::Distance(PassMark::goodS->transform()->parent()->position(), part->transform()->position()) < 0.5f;
    int green = 0, red = 0;
    for (int y = static_cast<int>(sign.y); y < static_cast<int>(sign.yMax()); ++y)
      for (int x = static_cast<int>(sign.x); x < static_cast<int>(sign.xMax()); ++x) {
        const Color c = shot->GetPixel(x, y);
        green += Distance(c, Color::FromBytes(43, 196, 107)) < 0.12f;
        red += Distance(c, Color::FromBytes(240, 70, 60)) < 0.12f;
      }
    passSigns += fits;
    if (fits ? (green < 80 || red > 10) : (red < 80 || green > 10)) {
      if (!wrongSign) Save(shot, "target-wrong-sign");
      ++wrongSign;
    }
    if (frames % 40 == 1) Save(shot, "target-" + std::to_string(shot->width()) + "-" + std::to_string(frames));
  }

 private:
  // The card or its sign lies over the block or over the next hole as the scene draws them.
  bool Covers(const Rect& pic, const Rect& sign, Transform* gate, const HoleShapes::Shape& shape) const {
    const Camera* cam = scene_.mainCamera;
    auto box = [](const std::vector<Vector3>& screen) {
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (const Vector3& p : screen) x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
      return Rect{x0, y0, x1 - x0, y1 - y0};
    };
    std::vector<Vector3> block, hole;
    const Vector3 c = scene_.mainObjParent->position();
    for (float x : {-0.55f, 0.55f})
      for (float y : {-0.55f, 0.55f})
        for (float z : {-0.55f, 0.55f}) block.push_back(cam->WorldToScreen(c + Vector3(x, y, z)));
    for (Vector2 p : shape.outline) hole.push_back(cam->WorldToScreen(gate->LocalToWorld({p.x, p.y, 0})));
    for (const Rect& r : {box(block), box(hole)})
      if (Overlap(r, pic) || Overlap(r, sign)) return true;
    return false;
  }
  static void Save(const std::shared_ptr<Texture>& shot, const std::string& name) {
    if (const char* dir = std::getenv("CARVEMOOR_SHOTS"))
      Storage::WriteAllBytes(std::string(dir) + "/" + name + ".png", ImageConversion::EncodeToPNG(*shot));
  }
  void MeasureScene(Transform* gate, const HoleShapes::Shape& shape) {
    const Camera* cam = scene_.mainCamera;
    float x0 = 1e9f, x1 = -1e9f;
    for (Vector2 p : shape.outline) {
      const float x = cam->WorldToScreen(gate->LocalToWorld({p.x, p.y, 0})).x;
      x0 = std::min(x0, x), x1 = std::max(x1, x);
    }
    sceneHole = std::min(sceneHole, x1 - x0);
    const float s = GameScene::kSignSize * 0.5f;
    if (PassMark::goodS) {
      Transform* plate = PassMark::goodS->transform();
      const float a = cam->WorldToScreen(plate->LocalToWorld({-s, 0, 0})).x;
      const float b = cam->WorldToScreen(plate->LocalToWorld({s, 0, 0})).x;
      sceneSign = std::min(sceneSign, std::fabs(b - a));
    }
  }

  GlRenderer& renderer_;
  const GameScene::Handles& scene_;
  float shortSide_;
  int tick_ = 0, lastGate_ = -1, since_ = 0;
};

struct Size {
  int w, h;
};

class Target : public test::WindowGame, public testing::WithParamInterface<Size> {
 protected:
  Target() {
    width_ = GetParam().w;
    height_ = GetParam().h;
  }
};
}  // namespace

// Levels 1 to 3 (one or two gates each): from the start and after every pass the next hole's
// picture is at least 15 % of the screen's short side across and its sign at least 48 px on a
// 540 px short side, clear of the block and of the next hole in the scene; the picture is the
// next gate's hole (pale inside its outline, the wall's blue outside), and the sign is the tick
// exactly when the gate's own sign says the block passes.
TEST_P(Target, TheNextHoleAndItsSignStayLargeAndTrueFromTheStartAndAfterEveryPass) {
  Autopilot pilot(*engine_, game_->scene());
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE("level " + std::to_string(level));
    ASSERT_TRUE(FramesUntil([&] { return pilot.LevelReady(); }, 240));
    Vars::currentLevel = level;
    game_->scene().ui->StartGame();
    ASSERT_TRUE(FramesUntil([&] { return pilot.LevelReady() && Vars::currentLevel == level; }, 240));
    TargetProbe probe(renderer_, game_->scene(), std::min(width_, height_));
    engine_->AddSystem(&probe);
    const Autopilot::LevelResult r = pilot.PlayLevel();
    engine_->RemoveSystem(&probe);
    ASSERT_TRUE(r.completed);
    ASSERT_GT(probe.frames, 20);
    std::printf("%dx%d level %d: card %.0f px, its sign %.0f px; in the scene after a pass: hole %.0f px, sign %.0f px\n", width_, height_, level,
                probe.leastCard, probe.leastSign, probe.sceneHole, probe.sceneSign);
    EXPECT_EQ(probe.missing, 0) << "of " << probe.frames << " frames show no next hole";
    EXPECT_EQ(probe.small, 0) << "of " << probe.frames << " frames show it too small";
    EXPECT_EQ(probe.covering, 0) << "of " << probe.frames << " frames show it over the block or the next hole";
    EXPECT_EQ(probe.wrongShape, 0) << "of " << probe.frames << " frames show another shape";
    EXPECT_EQ(probe.wrongSign, 0) << "of " << probe.frames << " frames show a sign other than the verdict";
    EXPECT_GT(probe.passSigns, 0) << "the tick was never seen";
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, Target, testing::Values(Size{540, 960}, Size{960, 540}),
                         [](const testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });
