// The cut lands under the finger: the real game in a window, a real drag with xdotool across the
// block, and the cut's edge read back from the block's face toward the camera in the picture the
// game saves after the cut. The drag positions come from the same scene built headless at the
// window's size.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "content/GameScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/core/Storage.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/LayoutRect.h"
#include "tests/e2e/NeedsDisplay.h"
#include "tests/e2e/WindowDriver.h"

using namespace cm;
using namespace cm::window;
namespace fs = std::filesystem;

namespace {

// Half the block's side and the depth of its face toward the camera, in its parent's frame.
constexpr float kHalf = 0.5f * GameScene::kBlockScale;

// A swipe across the block, in its parent's cross-section (x right, y up as the camera sees it).
struct Swipe {
  const char* name;
  Vector2 a, b;
};

// The screen point of a cross-section point on the face toward the camera.
class FaceProjection {
 public:
  FaceProjection(int w, int h) {
    Screen::SetSize(w, h);
    game_ = std::make_unique<GameApp>(engine_);
    for (int i = 0; i < 30; ++i) engine_.Frame(1.0f / 60);
    start_ = game_->scene().startButton->rectTransform()->screenRect().center();
  }
  Vector2 operator()(Vector2 p) const {
    const Transform* parent = game_->scene().mainObjParent;
    const Vector3 s = game_->scene().mainCamera->WorldToScreen(parent->LocalToWorld({p.x, p.y, -kHalf}));
    return {s.x, s.y};
  }
  Vector2 start() const { return start_; }

 private:
  Engine engine_;
  std::unique_ptr<GameApp> game_;
  Vector2 start_;
};

float Side(Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Signed distances, in pixels, from the drawn line a -> b to the edge of the face's colour, at
// points along the part of the line that crosses the face well inside its sides. Positive: the
// edge lies beyond the line, on the cut-off side; negative: short of it, on the kept side.
// `kept` is a screen point on the face on the kept side.
std::vector<float> EdgeOffsets(const Texture& shot, Vector2 a, Vector2 b, Vector2 kept,
                               const std::vector<Vector2>& innerFace) {
  // The walk starts this far inside the kept side and goes as far beyond the line.
  const float reach = static_cast<float>(shot.height()) / 12;
  const Vector2 along = (b - a).normalized();
  Vector2 out(-along.y, along.x);
  if (Vector2::Dot(out, kept - a) > 0) out = out * -1.0f;
  // The face's colour: of a few pixels round `kept`, the one most others match (not a seam's).
  auto far = [](Color x, Color y) { return std::fabs(x.r - y.r) + std::fabs(x.g - y.g) + std::fabs(x.b - y.b) > 0.12f; };
  std::vector<Color> near;
  for (int dy = -6; dy <= 6; dy += 3)
    for (int dx = -6; dx <= 6; dx += 3) near.push_back(shot.GetPixel(static_cast<int>(kept.x) + dx, static_cast<int>(kept.y) + dy));
  Color ref = near[0];
  size_t best = 0;
  for (const Color& c : near) {
    const size_t alike = static_cast<size_t>(std::count_if(near.begin(), near.end(), [&](Color o) { return !far(c, o); }));
    if (alike > best) {
      best = alike;
      ref = c;
    }
  }
  auto inside = [&](Vector2 p) {
    // The inner face is a convex quad, anticlockwise on the screen.
    for (size_t i = 0; i < innerFace.size(); ++i)
      if (Side(innerFace[i], innerFace[(i + 1) % innerFace.size()], p) < 0) return false;
    return true;
  };
  std::vector<float> offsets;
  const float length = (b - a).magnitude();
  for (float t = 0; t <= length; t += 4) {
    const Vector2 on = a + along * t;
    if (!inside(on)) continue;
    // The edge is where the face's colour ends for good: a hairline seam across the face
    // (one pixel of another shade) does not count.
    float edge = NAN;
    int run = 0;
    for (float d = -reach; d <= reach; d += 1) {
      const Vector2 p = on + out * d;
      const Color c = shot.GetPixel(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
      run = far(c, ref) ? run + 1 : 0;
      if (run == 3) {
        edge = d - 2.5f;
        break;
      }
    }
    offsets.push_back(edge);
  }
  return offsets;
}

struct Size {
  int w, h;
  float tolerance;  // pixels
};

// Plays level 0 in a window of `size`, drags along `swipe` (extended across the block) and reads
// the cut's edge back; returns the offsets found along the line (NaN where no edge was found).
std::vector<float> DragAndRead(const Size& size, const Swipe& swipe, const fs::path& dir) {
  const FaceProjection face(size.w, size.h);
  // The drag runs well past the block on both sides, inside the window.
  const Vector2 d = (swipe.b - swipe.a).normalized();
  Vector2 from = face(swipe.a - d * 0.35f), to = face(swipe.b + d * 0.35f);
  auto clampIn = [&](Vector2 p) {
    return Vector2(std::clamp(p.x, 4.0f, size.w - 5.0f), std::clamp(p.y, 4.0f, size.h - 5.0f));
  };
  // Whole pixels, as xdotool moves the pointer: the drawn line runs between them.
  from = clampIn(from);
  to = clampIn(to);
  from = {std::floor(from.x), std::floor(from.y)};
  to = {std::floor(to.x), std::floor(to.y)};

  const fs::path shot = dir / "cut.png", log = dir / "game.log";
  fs::remove(shot);
  const std::string window = std::to_string(size.w) + "x" + std::to_string(size.h);
  GameProcess game({"--window", window, "--data-dir", (dir / "data").string(), "--screenshot-on", "cut+45",
                    shot.string()},
                   log);
  EXPECT_TRUE(game.started());
  const std::string win = GameProcess::FindWindow("Carvemoor");
  EXPECT_FALSE(win.empty()) << ReadFile(log);
  if (win.empty()) return {};
  Sleep(1.5);  // the level is built and the menu is up
  const std::string move = "xdotool mousemove --window " + win + " ";
  Shell(move + At(face.start(), size.h) + " click 1");
  Sleep(1.0);  // the first level's lesson holds the block still
  Shell(move + At(from, size.h) + " mousedown 1");
  for (int i = 1; i <= 12; ++i) {
    Shell(move + At(from + (to - from) * (i / 12.0f), size.h));
    Sleep(0.03);
  }
  Shell("xdotool mouseup 1");
  EXPECT_EQ(game.Wait(20), 0) << ReadFile(log);
  const auto bytes = Storage::ReadAllBytes(shot.string());
  EXPECT_TRUE(bytes) << "no picture after the cut:\n" << ReadFile(log);
  if (!bytes) return {};
  const auto tex = ImageConversion::DecodePNG(*bytes);
  EXPECT_TRUE(tex && tex->width() == size.w && tex->height() == size.h);
  if (!tex || tex->width() != size.w) return {};

  // The face's sides moved in, so neither its outline nor the corners' shading counts.
  const float in = kHalf - 0.07f;
  const std::vector<Vector2> inner{face({-in, -in}), face({in, -in}), face({in, in}), face({-in, in})};
  // The kept side: the one holding the block's centre, a little off the line.
  const Vector2 centre = face({0, 0}), foot = from + d * Vector2::Dot(centre - from, (to - from).normalized());
  Vector2 keptPoint = centre;
  if ((centre - foot).magnitude() < 40) keptPoint = foot + (centre - foot).normalized() * 40;
  return EdgeOffsets(*tex, from, to, keptPoint, inner);
}

}  // namespace

// Horizontal drags at three heights, two diagonals and a vertical one: wherever the drawn line
// crosses the face toward the camera, the cut's edge on that face lies under it.
TEST(CutUnderTheFinger, TheCutsEdgeOnTheFrontFaceLiesUnderTheDrawnLine) {
  CM_SKIP_WITHOUT_DISPLAY();
  const Size sizes[] = {{540, 960, 4}, {1080, 1920, 8}, {960, 540, 8}};
  const Swipe swipes[] = {
      {"horizontal high", {-kHalf, 0.30f}, {kHalf, 0.30f}},
      {"horizontal middle", {-kHalf, 0.12f}, {kHalf, 0.12f}},
      {"horizontal low (keeps the top)", {kHalf, -0.20f}, {-kHalf, -0.20f}},
      {"diagonal, top left corner", {-kHalf, 0.0f}, {0.0f, kHalf}},
      {"diagonal, top right corner", {kHalf, 0.05f}, {-0.05f, kHalf}},
      {"vertical, right side", {0.22f, -kHalf}, {0.22f, kHalf}},
  };
  const fs::path dir = fs::temp_directory_path() / ("carvemoor-cutline-" + std::to_string(getpid()));
  fs::create_directories(dir);
  std::string table;
  for (const Size& size : sizes) {
    for (const Swipe& s : swipes) {
      const std::string row = std::to_string(size.w) + "x" + std::to_string(size.h) + " " + s.name;
      SCOPED_TRACE(row);
      const std::vector<float> offsets = DragAndRead(size, s, dir);
      ASSERT_GE(offsets.size(), 5u) << "the line hardly crosses the face";
      float worst = 0, sum = 0;
      int found = 0;
      for (float o : offsets) {
        if (std::isnan(o)) continue;
        ++found;
        sum += o;
        if (std::fabs(o) > std::fabs(worst)) worst = o;
      }
      EXPECT_EQ(found, static_cast<int>(offsets.size())) << "no edge near the line at some points";
      EXPECT_LE(std::fabs(worst), size.tolerance) << "mean offset " << (found ? sum / found : 0) << " px";
      table += row + ": mean " + std::to_string(found ? sum / found : 0) + " px, worst " + std::to_string(worst) +
               " px\n";
    }
  }
  std::printf("%s", table.c_str());
  fs::remove_all(dir);
}
