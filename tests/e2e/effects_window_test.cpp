// The game's juice as the player sees it: the real game in a window with OpenGL, driven through
// the engine's input queue frame by frame, with the frames read back. Falling pieces in the
// block's colours pushed off the block, the cut face in the inside colour, confetti over the
// block after a perfect pass, and the touched gate's walls flashing white twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "content/SwipeObject.h"
#include "game/GameController.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Storage.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/gl/GlRenderer.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/MeshDrawer.h"
#include "platform/render/Texture.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/LayoutRect.h"
#include "swipe/CutPieces.h"
#include "tests/e2e/WindowGame.h"
#include "ui/EffectsController.h"
#include "ui/LateDestroy.h"
#include "ui/ParticleBurst.h"

using namespace cm;

namespace {
using test::kDt;
using test::kH;
using test::Distance;
using test::kW;

struct Box {
  int x0, y0, x1, y1;  // inclusive, clipped to the screen
};
Box Around(Vector2 c, int half) {
  return {std::max(0, static_cast<int>(c.x) - half), std::max(0, static_cast<int>(c.y) - half),
          std::min(kW - 1, static_cast<int>(c.x) + half), std::min(kH - 1, static_cast<int>(c.y) + half)};
}
int CountIf(const std::shared_ptr<Texture>& shot, Box b, const std::function<bool(Color)>& f) {
  int n = 0;
  for (int y = b.y0; y <= b.y1; ++y)
    for (int x = b.x0; x <= b.x1; ++x) n += f(shot->GetPixel(x, y));
  return n;
}
bool Red(Color c) { return c.r > 0.8f && c.g < 0.2f && c.b < 0.2f; }
// The block's warm orange outside, in light or shade: red well above green, green well above blue.
bool Orange(Color c) { return c.r > 0.6f && c.g > 0.25f && c.g < 0.85f * c.r && c.b < 0.6f * c.g; }

class Juice : public test::WindowGame {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    WindowGame::SetUp();
  }
  void TearDown() override {
    WindowGame::TearDown();
    Log::SetEcho(true);
  }
  void Swipe(Vector2 from, Vector2 to) {
    Input::QueuePointerMove(from);
    Input::QueuePointerDown(from);
    Frames(1);
    for (int i = 1; i <= 6; ++i) {
      Input::QueuePointerMove(from + (to - from) * (static_cast<float>(i) / 6));
      Frames(1);
    }
    Input::QueuePointerUp(to);
    Frames(1);
  }
  void StartLevel() {
    ASSERT_TRUE(FramesUntil([&] { return scene().startButton->sceneObject()->isShownInTree(); }, 120));
    Tap(scene().startButton->rectTransform()->screenRect().center());
    ASSERT_TRUE(FramesUntil([] { return MainObjMovement::mom->startmove(); }, 30)) << "the level did not start";
  }
  // A point of the block's frame (its centre at the origin, a unit cube) on the screen.
  Vector2 OnScreen(Vector3 local) const { return World(scene().mainObjParent->LocalToWorld(local)); }
  Vector2 World(Vector3 p) const {
    Vector3 s = scene().mainCamera->WorldToScreen(p);
    return {s.x, s.y};
  }
  static Vector3 Centre(SceneObject* o) {
    const MeshHolder* f = o->GetBehaviour<MeshHolder>();
    return o->transform()->LocalToWorld(f->commonMesh->bounds.center);
  }
  // The frame on the screen; with CARVEMOOR_SHOTS set, also saved there as `name`.png.
  std::shared_ptr<Texture> Shot(const std::string& name = "") {
    auto shot = renderer_.ReadScreen();
    if (const char* dir = std::getenv("CARVEMOOR_SHOTS"); dir && !name.empty())
      Storage::WriteAllBytes(std::string(dir) + "/" + name + ".png", ImageConversion::EncodeToPNG(*shot));
    return shot;
  }
  const GameScene::Handles& scene() const { return game_->scene(); }

};

// A cut through the block's top quarter: the top falls in the block's own orange (never red),
// is thrown off sideways and away, and the block's new top shows the cut face, which is the
// inside colour over the block's cap (hidden, the cap shows a different colour).
TEST_F(Juice, APieceFallsInTheBlocksColoursAndTheCutFaceIsTheInside) {
  StartLevel();
  Swipe(OnScreen({-0.9f, 0.25f, test::kFront}), OnScreen({0.9f, 0.25f, test::kFront}));
  Frames(2);
  SceneObject* piece = nullptr;
  for (SceneObject* o : SceneObject::FindAllWithTag("Player"))
    if (o->GetBehaviour<LateDestroy>()) piece = o;
  ASSERT_NE(piece, nullptr) << "no falling piece";
  Ref<SceneObject> pieceRef = piece;
  SceneObject* block = GameController::gc->mainObj.get();
  auto shot = Shot("juice-piece-falling");
  const Box near = Around(World(Centre(piece)), 60);
  EXPECT_EQ(CountIf(shot, near, Red), 0) << "red pixels where the piece falls";
  EXPECT_GT(CountIf(shot, near, Orange), 150) << "the piece is not in the block's orange";

  // Thrown off: farther from the block sideways and along the camera's view a moment later.
  const Vector3 fwd = scene().mainCamera->transform()->forward();
  const auto apart = [&] {
    const Vector3 d = Centre(piece) - Centre(block);
    return std::make_pair(std::fabs(Vector3::Dot(d, scene().mainCamera->transform()->right())), Vector3::Dot(d, fwd));
  };
  const auto [side0, away0] = apart();
  Frames(15);
  const auto [side1, away1] = apart();
  EXPECT_GT(side1, side0 + 0.5f) << "not pushed sideways";
  EXPECT_GT(away1, away0 + 0.3f) << "not pushed away from the camera";
  auto later = Shot("juice-piece-thrown");
  EXPECT_EQ(CountIf(later, Around(World(Centre(piece)), 60), Red), 0);

  // The cut face, seen from above on the block's new top.
  const Vector2 top = OnScreen({0, 0.25f, -0.1f});
  const Color face = later->GetPixel(static_cast<int>(top.x), static_cast<int>(top.y));
  Transform* faceT = block->transform()->Find(CutPieces::kCutFaceName);
  ASSERT_NE(faceT, nullptr) << "no cut face drawn on the block";
  SceneObject* faceObj = faceT->sceneObject();
  faceObj->SetShown(false);
  Frames(1);
  const Color cap = Shot("juice-cap-without-face")->GetPixel(static_cast<int>(top.x), static_cast<int>(top.y));
  faceObj->SetShown(true);
  const Color cream = SwipeObject::kCutFaceColour;
  EXPECT_GT(std::min({face.r, face.g, face.b}), 0.55f) << "the cut face is not pale";
  EXPECT_LT(Distance(face, cream), Distance(cap, cream)) << "the face drawn over the cap is no nearer the inside colour";
  EXPECT_GT(Distance(face, cap), 0.05f) << "the cut face does not show";

  Frames(30);
  EXPECT_FALSE(pieceRef) << "the piece outlived its fade";
}

// A perfect pass throws confetti in the game's bright colours over the block; a second and a
// half later it is gone.
TEST_F(Juice, ConfettiFliesOverTheBlockAfterAPerfectPass) {
  StartLevel();
  Frames(5);
  const auto palette = EffectsController::ec->confetti->colours;
  auto near = [&](const std::shared_ptr<Texture>& shot, Color c) {
    return CountIf(shot, Around(OnScreen({0, 0.5f, 0}), 230), [&](Color p) { return Distance(p, c) < 0.12f; });
  };
  auto before = Shot();
  std::vector<int> base;
  for (Color c : palette) base.push_back(near(before, c));
  EffectsController::ec->GatePassed(300);
  Frames(12);
  auto during = Shot("juice-confetti");
  int shown = 0;
  for (size_t i = 0; i < palette.size(); ++i) shown += near(during, palette[i]) >= base[i] + 6;
  EXPECT_GE(shown, 3) << "confetti colours near the block";
  Frames(90);
  auto after = Shot();
  for (size_t i = 0; i < palette.size(); ++i) EXPECT_LE(near(after, palette[i]), base[i] + 3) << "confetti left over";
}

// The block runs into a wall: the gate's walls go white, back, white again and back within a
// third of a second of real time, while the game runs in slow motion.
TEST_F(Juice, TheTouchedWallFlashesWhiteTwice) {
  StartLevel();
  Swipe(OnScreen({-0.9f, 0.25f, test::kFront}), OnScreen({0.9f, 0.25f, test::kFront}));  // too tall for the first hole
  ASSERT_TRUE(FramesUntil([] { return EffectsController::ec->flashing(); }, 900)) << "the block never touched a wall";
  EXPECT_LT(Time::timeScale(), 0.5f) << "no slow motion";
  // The touched gate's walls on the screen.
  float x0 = kW, y0 = kH, x1 = 0, y1 = 0;
  const auto flashed = EffectsController::ec->flashedRenderers();
  ASSERT_GE(flashed.size(), 2u) << "not the gate's wall pieces";
  for (Renderer* r : flashed) {
    const MeshHolder* f = r->sceneObject()->GetBehaviour<MeshHolder>();
    const Bounds b = f->commonMesh->bounds;
    for (int k = 0; k < 8; ++k) {
      const Vector3 c(k & 1 ? b.max().x : b.min().x, k & 2 ? b.max().y : b.min().y, k & 4 ? b.max().z : b.min().z);
      const Vector2 s = World(f->transform()->LocalToWorld(c));
      x0 = std::min(x0, s.x), y0 = std::min(y0, s.y), x1 = std::max(x1, s.x), y1 = std::max(y1, s.y);
    }
  }
  const Box walls{std::max(0, static_cast<int>(x0)), std::max(0, static_cast<int>(y0)),
                  std::min(kW - 1, static_cast<int>(x1)), std::min(kH - 1, static_cast<int>(y1))};
  ASSERT_GT(walls.x1 - walls.x0, 50);
  // The collision panel dims the screen over the walls: a flash shows as the walls' brightness
  // leaping over their own, so count the frames well above the dimmest.
  std::vector<float> brightness;
  for (int i = 0; i < 30; ++i) {
    auto shot = Shot(i == 0 ? "juice-wall-flash" : i == 5 ? "juice-wall-between" : "");
    double sum = 0;
    for (int y = walls.y0; y <= walls.y1; ++y)
      for (int x = walls.x0; x <= walls.x1; ++x) {
        const Color c = shot->GetPixel(x, y);
        sum += (c.r + c.g + c.b) / 3;
      }
    brightness.push_back(static_cast<float>(sum / ((walls.x1 - walls.x0 + 1) * (walls.y1 - walls.y0 + 1))));
    Frames(1);
  }
  const float dim = *std::min_element(brightness.begin(), brightness.end());
  int spells = 0;
  bool was = false;
  for (float b : brightness) {
    const bool white = b > dim + 0.08f;
    spells += white && !was;
    was = white;
  }
  EXPECT_EQ(spells, 2) << "the walls did not flash white twice; brightness from " << brightness.front() << " down to " << dim;
  EXPECT_FALSE(was) << "the walls stay white";
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f) << "slow motion not over";
}

}  // namespace
