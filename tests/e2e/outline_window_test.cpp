// The outline in the gate on the screen: the autopilot carves the block for the levels with the
// octagon, the hexagon and the house-shaped hole, and whenever the sign at the next gate says
// pass, every pixel of the lane's outline lies inside the hole as the camera sees it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "content/GameScene.h"
#include "content/HoleShapes.h"
#include "game/GameController.h"
#include "game/LevelTable.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/LayoutRect.h"
#include "tests/e2e/WindowGame.h"
#include "ui/FinalSceneLogic.h"
#include "ui/PassMark.h"

namespace cm {
namespace {

using test::Distance;
using test::kH;
using test::kW;

// The first level (after the lesson) whose line names `gate`.
int LevelWith(const std::string& gate) {
  for (const auto& [level, line] : *GameController::levels)
    if (level > 0 && line.find(gate) != std::string::npos) return level;
  return -1;
}

float Side(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Distance of `p` outside the convex polygon `poly` (0 inside), in its units.
float Outside(const std::vector<Vector2>& poly, Vector2 p) {
  bool in = true;
  for (size_t i = 0; i < poly.size(); ++i)
    if (Side(poly[i], poly[(i + 1) % poly.size()], p) < 0) in = false;
  if (in) return 0;
  float d = 1e9f;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vector2 a = poly[i], ab = poly[(i + 1) % poly.size()] - a;
    const float t = std::clamp(Vector2::Dot(p - a, ab) / Vector2::Dot(ab, ab), 0.0f, 1.0f);
    d = std::min(d, (p - (a + ab * t)).magnitude());
  }
  return d;
}

class OutlineOnScreen : public test::WindowGame {};

TEST_F(OutlineOnScreen, WhenTheSignSaysPassTheOutlineLiesInsideTheHole) {
  Autopilot pilot(*engine_, game_->scene());
  const GameScene::Handles& scene = game_->scene();
  Camera* cam = scene.mainCamera;
  int checked = 0;
  for (const char* gateName : {"GateOctagon", "GateHexagon", "GateRoof"}) {
    SCOPED_TRACE(gateName);
    const int level = LevelWith(gateName);
    ASSERT_GE(level, 0) << "no level with " << gateName;
    Vars::currentLevel = level;
    GameController::gc->ReadData();
    for (int i = 0; i < 21; ++i) pilot.Step();  // the late call orders the new gates 0.1 s later
    ASSERT_TRUE(pilot.WaitFor([&] { return pilot.LevelReady(); }, 5));
    GameController* gc = GameController::gc;
    const int gates = static_cast<int>(gc->Portals.size());
    pilot.Tap(scene.startButton->rectTransform()->screenRect().center());
    ASSERT_TRUE(pilot.WaitFor([] { return MainObjMovement::mom->startmove(); }, 1));
    for (int k = 0; k < gates; ++k) {
      SCOPED_TRACE("gate " + std::to_string(k));
      pilot.WaitFor([&] { return k == 0 || pilot.DistanceFromGate(k - 1) > 8; }, 30);
      Autopilot::LevelResult result;
      const int cuts = pilot.CarveFor(k, result);
      for (const auto& f : result.failures) ADD_FAILURE() << f;
      EXPECT_GT(cuts, 0) << "the autopilot made no cut";
      // Near enough to read the outline, before the wall fades.
      ASSERT_TRUE(pilot.WaitFor([&] { return pilot.DistanceFromGate(k) < 9; }, 30));
      ASSERT_EQ(GameController::gate, k);
      if (!PassMark::goodS || !PassMark::goodS->isShownInTree()) {
        ADD_FAILURE() << "the carved block does not fit";
        continue;
      }
      const auto shot = renderer_.ReadScreen();

      // The hole, drawn at the depth of the lane (on the side the block comes from), on the screen.
      Transform* gateCopy = gc->Portals[k]->transform()->parent();
      Transform* lane = gc->LaneParent->transform();
      const std::string shape = gateCopy->sceneObject()->name.substr(0, gateCopy->sceneObject()->name.find(' '));
      const HoleShapes::Shape* hole = HoleShapes::Find(shape.substr(0, shape.find('(')));
      ASSERT_NE(hole, nullptr) << gateCopy->sceneObject()->name;
      const float laneDepth = gateCopy->WorldToLocal(lane->position()).z;
      std::vector<Vector2> onScreen;
      float lo = 1e9f, hi = -1e9f, left = 1e9f, right = -1e9f;
      for (Vector2 p : hole->outline) {
        const Vector3 s = cam->WorldToScreen(gateCopy->LocalToWorld({p.x, p.y, laneDepth}));
        onScreen.push_back({s.x, s.y});
        lo = std::min(lo, s.y), hi = std::max(hi, s.y), left = std::min(left, s.x), right = std::max(right, s.x);
      }
      if (Side(onScreen[0], onScreen[1], onScreen[2]) < 0) std::reverse(onScreen.begin(), onScreen.end());
      const float size = hi - lo;
      ASSERT_GT(size, 40) << "the hole is too small on the screen to read";
      // The outline's colour around the hole (the sign above it, in the same green, stays out).
      const Color line = PassMark::colNormalS;
      int pixels = 0;
      float worst = 0;
      for (int y = std::max(0, static_cast<int>(lo - size * 0.2f)); y <= std::min(kH - 1, static_cast<int>(hi + size * 0.1f)); ++y)
        for (int x = std::max(0, static_cast<int>(left - size * 0.2f)); x <= std::min(kW - 1, static_cast<int>(right + size * 0.2f)); ++x)
          if (Distance(shot->GetPixel(x, y), line) < 0.25f) {
            ++pixels;
            worst = std::max(worst, Outside(onScreen, {x + 0.5f, y + 0.5f}));
          }
      EXPECT_GT(pixels, 20) << "no outline drawn in the gate";
      // The line's own half width (its width is 0.04 in the gate's units), and a pixel.
      float holeLo = 1e9f, holeHi = -1e9f;
      for (Vector2 p : hole->outline) holeLo = std::min(holeLo, p.y), holeHi = std::max(holeHi, p.y);
      const float tolerance = 0.02f * size / (holeHi - holeLo) + 1.0f;
      EXPECT_LE(worst, tolerance) << "the outline pokes " << worst << " px out of the hole (" << size << " px tall)";
      ++checked;
      pilot.WaitFor([&] { return pilot.Collided() || GameController::gate > k; }, 30);
      ASSERT_FALSE(pilot.Collided());
    }
    // Through the result screen to the next level.
    ASSERT_TRUE(pilot.WaitFor([&] { return scene.continueButton->sceneObject()->isShownInTree(); }, 12));
    pilot.Tap(scene.continueButton->rectTransform()->screenRect().center());
    pilot.WaitFor([&] { return !scene.result->PanelFinal->isShown(); }, 3);
  }
  EXPECT_GE(checked, 4) << "too few gates with a pass sign were looked at";
}

}  // namespace
}  // namespace cm
