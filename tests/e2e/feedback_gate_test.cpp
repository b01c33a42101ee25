// What the player sees, in the game's frames read back from a real window (tests/e2e/Played.h):
// the next gate's sign, and a crash into the wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "content/GameScene.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "tests/e2e/Played.h"
#include "ui/PassMark.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"

using namespace cm;
using cm::test::Distance;
using cm::test::kH;
using cm::test::kW;
using cm::test::Played;

namespace {
// A point of a gate sign, in fractions of its plate (centre 0, edges at +-0.5), on the screen.
Vector2 OnSign(Camera* cam, SceneObject* sign, Vector2 f) {
  const float side = GameScene::kSignSize;
  Vector3 s = cam->WorldToScreen(sign->transform()->LocalToWorld({f.x * side, f.y * side, -0.02f}));
  return {s.x, s.y};
}
// Pixels near `colour` inside the sign plate's screen rectangle.
int CountNear(const std::shared_ptr<Texture>& shot, Camera* cam, SceneObject* sign, Color colour) {
  const Vector2 a = OnSign(cam, sign, {-0.5f, -0.5f}), b = OnSign(cam, sign, {0.5f, 0.5f});
  int n = 0;
  for (int y = static_cast<int>(std::min(a.y, b.y)); y <= static_cast<int>(std::max(a.y, b.y)); ++y)
    for (int x = static_cast<int>(std::min(a.x, b.x)); x <= static_cast<int>(std::max(a.x, b.x)); ++x)
      if (x >= 0 && y >= 0 && x < kW && y < kH && Distance(shot->GetPixel(x, y), colour) < 0.25f) ++n;
  return n;
}
}  // namespace

// The sign at the next gate, seen from the camera: far off just after a cut and again close to
// the wall, a red cross for a shape that will touch the wall and a green tick for one that
// fits, in front of the wall; the lane outline red with the cross and green with the tick.
TEST_F(Played, GateSignShowsACrossOrATickInFrontOfTheWall) {
  StartLevel();
  Autopilot pilot(*engine_, scene());
  Camera* cam = scene().mainCamera;
  const Color pass = GameScene::kSignPassColour, fail = GameScene::kSignFailColour;
  struct Shape {
    const char* name;
    std::vector<Vector2> on, off;  // plate fractions on the symbol's strokes and beside them
  };
  const Shape cross{"cross", {{0, 0}, {-0.2f, -0.2f}, {0.2f, 0.2f}, {-0.2f, 0.2f}, {0.2f, -0.2f}},
                    {{0, 0.3f}, {0.3f, 0}, {0, -0.3f}, {-0.3f, 0}}};
  const Shape tick{"tick", {{-0.2f, -0.1f}, {-0.1f, -0.2f}, {0.1f, 0.02f}, {0.25f, 0.2f}},
                   {{-0.3f, 0.3f}, {0.3f, -0.3f}, {-0.3f, -0.3f}}};
  const auto check = [&](const char* when, SceneObject* sign, const Shape& shape, Color want, Color other) {
    SCOPED_TRACE(when);
    auto shot = Shot(std::string("sign-") + shape.name + "-" + when);
    ASSERT_TRUE(sign->isShownInTree()) << "the " << shape.name << " is not shown";
    EXPECT_GT(CountNear(shot, cam, sign, want), 3) << "no " << shape.name << " colour on the sign";
    EXPECT_EQ(CountNear(shot, cam, sign, other), 0) << "the other sign's colour shows";
    EXPECT_LT(Distance(PassMark::lineMatS->color(), want), 0.05f) << "the lane outline's colour";
    if (std::string(when) != "near") return;
    for (Vector2 f : shape.on)
      EXPECT_LT(Distance(Pixel(shot, OnSign(cam, sign, f)), want), 0.25f) << shape.name << " stroke at " << f;
    for (Vector2 f : shape.off)
      EXPECT_GT(Distance(Pixel(shot, OnSign(cam, sign, f)), want), 0.5f) << shape.name << " beside " << f;
  };
  const auto gateDistance = [&] { return pilot.DistanceFromGate(0); };

  // A cut through the block's top quarter leaves it too tall for the first hole.
  Drag(OnScreen({-0.9f, 0.25f, test::kFront}), OnScreen({0.9f, 0.25f, test::kFront}));
  Release(OnScreen({0.9f, 0.25f, test::kFront}));
  Frames(20);
  ASSERT_GT(gateDistance(), 20.0f);
  check("far", PassMark::badS.get(), cross, fail, pass);
  ASSERT_TRUE(FramesUntil([&] { return gateDistance() < 7.0f; }, 900));
  check("near", PassMark::badS.get(), cross, fail, pass);

  Autopilot::LevelResult result;
  ASSERT_GT(pilot.CarveFor(0, result), 0) << "the autopilot found no cut";
  Frames(20);
  ASSERT_GT(gateDistance(), 3.0f);
  check("near", PassMark::goodS.get(), tick, pass, fail);
}

// A block too tall for the hole runs into the wall, which has several pieces: the level fails
// once, with one crash sound, and the collision panel is on the screen.
TEST_F(Played, OneCrashFailsTheLevelOnce) {
  StartLevel();
  LogCapture log;
  Drag(OnScreen({-0.9f, 0.25f, test::kFront}), OnScreen({0.9f, 0.25f, test::kFront}));
  Release(OnScreen({0.9f, 0.25f, test::kFront}));
  SceneObject* panel = scene().ui->panelCollision.get();
  ASSERT_TRUE(FramesUntil([&] { return panel->isShownInTree(); }, 900)) << "the block never crashed";
  Frames(60);
  Shot("crash");
  EXPECT_GE(log.Count("other.name: "), 1);
  EXPECT_EQ(log.Count("app event: Level Failed"), 1);
  EXPECT_EQ(log.Count("playing sound: " + SoundController::sCollision), 1);
}
