// What the player sees while playing: the game in a real window with OpenGL, driven through the
// engine's input queue frame by frame (as the autopilot does), with the frames read back.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "content/InterfaceLayout.h"
#include "content/SceneMaterials.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Storage.h"
#include "platform/core/Transform.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Texture.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/services/LocalAdService.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "swipe/MouseSlice.h"
#include "tests/e2e/NeedsDisplay.h"
#include "tests/e2e/WindowGame.h"
#include "ui/FinalSceneLogic.h"
#include "ui/PassMark.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"
#include "ui/UImsgsAnimation.h"

using namespace cm;

namespace {
using test::kDt;
using test::kH;
using test::Distance;
using test::kW;

class Played : public test::WindowGame {
 protected:
  // Presses at `from` and moves to `to` over `steps` frames, without releasing.
  void Drag(Vector2 from, Vector2 to, int steps = 6) {
    Input::QueuePointerMove(from);
    Input::QueuePointerDown(from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      Input::QueuePointerMove(from + (to - from) * (static_cast<float>(i) / steps));
      Frames(1);
    }
  }
  void Release(Vector2 at) {
    Input::QueuePointerUp(at);
    Frames(1);
  }
  void StartLevel() {
    ASSERT_TRUE(FramesUntil([&] { return scene().startButton->sceneObject()->isShownInTree(); }, 120));
    Tap(scene().startButton->rectTransform()->screenRect().center());
    ASSERT_TRUE(FramesUntil([] { return MainObjMovement::mom->startmove(); }, 30)) << "the level did not start";
  }
  // A point of the block's frame (its centre at the origin, a unit cube) on the screen.
  Vector2 OnScreen(Vector3 local) const {
    Vector3 s = scene().mainCamera->WorldToScreen(scene().mainObjParent->LocalToWorld(local));
    return {s.x, s.y};
  }
  Color Pixel(const std::shared_ptr<Texture>& shot, Vector2 p) const {
    return shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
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

Color SwipeColour() { return SceneMaterials::Make().swipe->color(); }

}  // namespace

// During a drag the line from the press to the pointer is on the screen, thick, in the swipe's
// colour, both over the block and over the sky beside it; once released it is gone.
TEST_F(Played, DragDrawsTheSwipeLineUntilRelease) {
  StartLevel();
  const Vector2 from = OnScreen({-0.9f, 0.25f, 0}), to = OnScreen({0.9f, 0.25f, 0});
  Drag(from, to);
  auto during = Shot("swipe-drag");
  const Color want = SwipeColour();
  for (float t : {0.1f, 0.5f, 0.9f}) {
    const Vector2 p = from + (to - from) * t;
    for (float dy : {-3.0f, 0.0f, 3.0f})  // thick: at least 7 pixels across
      EXPECT_LT(Distance(Pixel(during, p + Vector2(0, dy)), want), 0.1f)
          << "no swipe line at " << t << " of the drag, " << dy << " px off it";
  }
  Release(to);
  auto after = Shot();
  EXPECT_GT(Distance(Pixel(after, from + (to - from) * 0.1f), want), 0.3f) << "the line outlives the release";
}

namespace {
// The block's highest and lowest point in its parent's frame (the frame swipes are measured in).
std::pair<float, float> BlockHeightRange(const GameScene::Handles& scene) {
  SceneObject* block = GameController::gc->mainObj.get();
  const Mesh& mesh = *block->GetBehaviour<MeshHolder>()->commonMesh;
  float lo = 1e9f, hi = -1e9f;
  for (Vector3 v : mesh.vertices) {
    const float y = scene.mainObjParent->WorldToLocal(block->transform()->LocalToWorld(v)).y;
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  return {lo, hi};
}
size_t BlockVertices() { return GameController::gc->mainObj->GetBehaviour<MeshHolder>()->commonMesh->vertices.size(); }
}  // namespace

// While dragging across the block, the cut's line shows on the block's front face where the
// cut will land: under the drawn line and on across the whole face beyond a short drag; a drag
// beside the block shows none.
TEST_F(Played, DragShowsWhereTheCutWillLandOnTheBlock) {
  StartLevel();
  // A slanted swipe over the middle of the face: the cut runs from y = 0.4 on the left side to
  // y = 0 on the right.
  const auto cutY = [](float x) { return 0.2f - (0.4f / 0.95f) * x; };
  const Vector2 from = OnScreen({-0.15f, cutY(-0.15f), test::kFront}), to = OnScreen({0.15f, cutY(0.15f), test::kFront});
  Drag(from, to);
  auto shot = Shot("swipe-preview");
  const Color want = SwipeColour();
  for (float x : {-0.38f, -0.3f, 0.3f, 0.38f}) {
    // Beyond the drawn line's ends, so only the preview can be there.
    const Vector2 p = OnScreen({x, cutY(x), test::kFront - MouseSlice::kPreviewLift});
    EXPECT_LT(Distance(Pixel(shot, p), want), 0.3f) << "no cut preview on the front face at x = " << x;
    EXPECT_GT(Distance(Pixel(shot, p + Vector2(0, 12)), want), 0.3f) << "the preview is not a line at x = " << x;
  }
  Release(to);
  Frames(2);
  // Beside the block: no preview at all.
  Drag(OnScreen({-1.6f, 0.9f, 0}), OnScreen({-0.9f, -0.4f, 0}));
  EXPECT_EQ(SceneObject::Find("CutPreview")->GetBehaviour<LineRenderer>()->positionCount(), 0) << "a preview for a swipe that cuts nothing";
  Release(OnScreen({-0.9f, -0.4f, 0}));
}

// Every press lands on the swipe surface: after a cut across the block's top, a swipe beside
// the block (on the lane below it, in the sky beside it, across the lane in front of it) cuts
// nothing, not even along the earlier cut; a second swipe across the block cuts where drawn.
TEST_F(Played, OnlyASwipeAcrossTheBlockCutsItWhereDrawn) {
  StartLevel();
  LogCapture log;
  const auto swipe = [&](Vector3 a, Vector3 b) {
    const Vector2 from = OnScreen(a), to = OnScreen(b);
    Drag(from, to);
    Release(to);
    Frames(2);
  };
  swipe({-0.9f, 0.25f, test::kFront}, {0.9f, 0.25f, test::kFront});
  ASSERT_GE(log.Count("CreateLaneParent"), 1) << "the first swipe across the block did not cut it";
  auto [lo, hi] = BlockHeightRange(scene());
  const size_t vertices = BlockVertices();
  EXPECT_NEAR(hi, 0.25f, 0.03f) << "the cut is not where the swipe crossed the block";

  struct Miss {
    const char* where;
    Vector3 a, b;
  };
  const Miss misses[] = {
      {"on the lane below the block", {-0.9f, -0.7f, test::kFront}, {0.9f, -0.7f, test::kFront}},
      {"in the sky left of the block", {-1.4f, 0.9f, 0}, {-0.7f, -0.3f, 0}},
      {"across the lane in front", {-0.9f, -0.55f, -1.0f}, {0.9f, -0.45f, -1.0f}},
  };
  for (const Miss& m : misses) {
    log.Clear();
    swipe(m.a, m.b);
    EXPECT_EQ(log.Count("CreateLaneParent"), 0) << "a swipe " << m.where << " rebuilt the lane";
    auto [lo2, hi2] = BlockHeightRange(scene());
    EXPECT_NEAR(hi2, hi, 1e-4f) << "a swipe " << m.where << " changed the block";
    EXPECT_EQ(BlockVertices(), vertices) << "a swipe " << m.where << " cut the block again";
  }

  log.Clear();
  swipe({-0.9f, -0.3f, test::kFront}, {0.9f, -0.3f, test::kFront});
  EXPECT_GE(log.Count("CreateLaneParent"), 1) << "a swipe across the block after the misses did not cut";
  std::tie(lo, hi) = BlockHeightRange(scene());
  EXPECT_NEAR(hi - lo, 0.55f, 0.05f) << "the second cut is not where it was drawn";
}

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

namespace {
struct Ink {
  int count = 0;
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  Vector2 centre() const { return {(minX + maxX) / 2, (minY + maxY) / 2}; }
};
// The pixels of `box` within `tolerance` of `colour`, and their extent.
Ink FindInk(const std::shared_ptr<Texture>& shot, Rect box, Color colour, float tolerance) {
  Ink ink;
  for (int y = std::max(0, static_cast<int>(box.y)); y < std::min(kH, static_cast<int>(box.y + box.height)); ++y)
    for (int x = std::max(0, static_cast<int>(box.x)); x < std::min(kW, static_cast<int>(box.x + box.width)); ++x)
      if (Distance(shot->GetPixel(x, y), colour) < tolerance) {
        ++ink.count;
        ink.minX = std::min(ink.minX, static_cast<float>(x));
        ink.maxX = std::max(ink.maxX, static_cast<float>(x));
        ink.minY = std::min(ink.minY, static_cast<float>(y));
        ink.maxY = std::max(ink.maxY, static_cast<float>(y));
      }
  return ink;
}
float Luminance(Color c) {
  auto lin = [](float v) { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
float Contrast(Color a, Color b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
}  // namespace

// Labels sit in the middle of their boxes: the start button's dark letters and every level
// number of the map are centred on their boxes.
TEST_F(Played, LabelsAreCentred) {
  ASSERT_TRUE(FramesUntil([&] { return scene().startButton->sceneObject()->isShownInTree(); }, 120));
  auto shot = Shot("labels");
  std::vector<std::pair<std::string, Rect>> boxes{{"start button", scene().startButton->rectTransform()->screenRect()}};
  for (Transform* icon : scene().ui->levelParent->children())
    if (Transform* present = icon->Find("present"); present && !present->sceneObject()->isShown())  // a gift hides it
      boxes.push_back({icon->sceneObject()->name, LayoutRect::Of(icon->sceneObject())->screenRect()});
  ASSERT_GT(boxes.size(), 2u) << "no level map";
  for (const auto& [name, r] : boxes) {
    const Ink ink = FindInk(shot, r, Color::black(), 0.6f);
    ASSERT_GT(ink.count, 10) << "no label on " << name << " at " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    EXPECT_NEAR(ink.centre().x, r.center().x, 6.0f) << name;
    EXPECT_NEAR(ink.centre().y, r.center().y, 6.0f) << name;
  }
}

// The cut notices, shown after a pass: large, centred on the screen, rimmed in a colour that
// stands out at least 4.5:1 from the sky behind them.
TEST_F(Played, CutNoticesAreLargeCentredAndRimmed) {
  UImsgsAnimation* msgs = scene().ui->uiAnim.get();
  ASSERT_NE(msgs, nullptr);
  for (int id : {4, 5, 6}) {
    SCOPED_TRACE(id);
    msgs->ShowMessage(id, nullptr);
    Frames(2);
    SceneObject* notice = id == 4 ? msgs->goPerfectCut.get() : id == 5 ? msgs->goGoodCut.get() : msgs->goBadCut.get();
    ASSERT_TRUE(notice->isShownInTree());
    auto shot = Shot("notice-" + std::to_string(id));
    const Rect box = LayoutRect::Of(notice)->screenRect();
    const Ink rim = FindInk(shot, box, InterfaceLayout::kNoticeRimColour, 0.15f);
    ASSERT_GT(rim.count, 100) << "no rim round the letters";
    EXPECT_NEAR(rim.centre().x, kW / 2.0f, 8.0f) << "not centred";
    EXPECT_GT(rim.maxY - rim.minY, 35.0f) << "letters too small";
    // The sky at the box's corner, where no letter reaches.
    const Color sky = Pixel(shot, {box.x + 2, box.y + box.height - 2});
    EXPECT_GE(Contrast(InterfaceLayout::kNoticeRimColour, sky), 4.5f);
    notice->SetShown(false);
  }
}

// The autopilot plays a level as fast as the machine goes, so all of the level's sounds (a dozen
// cuts, gates, crowns, pickups) start within a fraction of a second; SDL's disk driver writes the
// mix. No sample of it reaches full scale.
TEST_F(Played, AutoplayMixNeverClips) {
  namespace fs = std::filesystem;
  const fs::path file = fs::temp_directory_path() / ("carvemoor-mix-" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    SdlAudio audio;
    ASSERT_TRUE(audio.open()) << "SDL's disk audio driver did not open";
    engine_->RemoveSystem(&renderer_);
    Autopilot pilot(*engine_, scene());
    pilot.Step();
    const auto results = pilot.Play(1);
    engine_->AddSystem(&renderer_);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].completed);
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the mix drains in real time
  }
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::ifstream in(file, std::ios::binary);
  std::vector<float> mix;
  float sample;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) mix.push_back(sample);
  fs::remove(file);
  ASSERT_GT(mix.size(), 44100u * 2) << "less than a second of mix";
  int clipped = 0;
  float peak = 0;
  for (float x : mix) {
    clipped += std::fabs(x) >= 1.0f;
    peak = std::max(peak, std::fabs(x));
  }
  EXPECT_GT(peak, 0.3f) << "the mix is silent";
  EXPECT_EQ(clipped, 0) << "of " << mix.size() << " samples";
}

// A release build of the game opens its window without the testing keys: real key presses of
// Space (the speed-up) and M (a test message) do not reach the game, Escape still does.
TEST(WindowKeys, TestingKeysStayOutUnlessAsked) {
  CM_SKIP_WITHOUT_DISPLAY();
  for (bool debugKeys : {false, true}) {
    SCOPED_TRACE(debugKeys);
    Input::Reset();
    SdlWindow window;
    WindowOptions wo;
    wo.title = "CarvemoorKeys";
    wo.debugKeys = debugKeys;
    std::string error;
    ASSERT_TRUE(window.Open(wo, error)) << error;
    std::string win;
    for (int i = 0; i < 150 && win.empty(); ++i) {  // slow under the sanitizers and a loaded machine
      window.PumpEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (FILE* p = popen("xdotool search --name '^CarvemoorKeys$' 2>/dev/null | head -1", "r")) {
        char buf[64] = {};
        if (fgets(buf, sizeof buf, p)) win = std::string(buf).substr(0, std::string(buf).find_first_of(" \n"));
        pclose(p);
      }
    }
    ASSERT_FALSE(win.empty()) << "the window did not appear";
    std::system(("xdotool windowfocus --sync " + win + " 2>/dev/null; xdotool key --window " + win + " space m Escape").c_str());
    std::vector<Key> seen;
    auto has = [&](Key k) { return std::find(seen.begin(), seen.end(), k) != seen.end(); };
    // Escape comes last: once it is in, the keys before it are too.
    for (int i = 0; i < 500 && !has(Key::Escape); ++i) {  // up to 10 s on a loaded machine
      window.PumpEvents();
      Input::BeginFrame();
      for (const InputEvent& e : Input::frameEvents())
        if (e.type == InputEvent::Type::KeyDown) seen.push_back(e.key);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(has(Key::Escape)) << "no key reached the game at all";
    EXPECT_EQ(has(Key::Space), debugKeys);
    EXPECT_EQ(has(Key::M), debugKeys);
  }
  Input::Reset();
}

// The result screen's meter fills upward from its bottom, across its whole width, and its marker
// rides up with the top of the fill.
TEST_F(Played, ResultMeterRisesWithItsMarker) {
  FinalSceneLogic* fsl = scene().result;
  fsl->SetFinalData(0.8f, 0);
  ASSERT_TRUE(FramesUntil([&] { return fsl->animateFill; }, 120)) << "the meter never started";
  Frames(6);
  auto early = Shot("result-early");
  Frames(30);
  auto later = Shot("result");
  const Rect meter = LayoutRect::Of(fsl->fillImg->sceneObject())->screenRect();
  const Ink a = FindInk(early, meter, fsl->fillImg->color, 0.1f), b = FindInk(later, meter, fsl->fillImg->color, 0.1f);
  ASSERT_GT(a.count, 0) << "no fill shown";
  EXPECT_GT(b.count, a.count);
  EXPECT_NEAR(a.minY, meter.y, 3.0f) << "the fill does not start at the bottom";
  EXPECT_GT(b.maxY, a.maxY + 10) << "the fill's top does not rise";
  EXPECT_GE(a.maxX - a.minX + 1, meter.width - 3) << "the fill grows sideways";
  Transform* marker = fsl->slider->Find("Marker");
  ASSERT_NE(marker, nullptr) << "no marker beside the meter";
  const Rect m = LayoutRect::Of(marker->sceneObject())->screenRect();
  EXPECT_LT(Distance(Pixel(later, {m.center().x, m.center().y}), Pixel(later, {m.xMin() + 1, m.center().y})), 0.05f);
  EXPECT_NEAR(m.center().y, b.maxY, 8.0f) << "the marker is not at the top of the fill";
  EXPECT_GT(Distance(Pixel(later, m.center()), fsl->fillImg->color), 0.3f) << "the marker is not drawn over the fill";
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

// Continuing from the result screen flies a diamond onto the total: drawn at two moments of its
// flight it stands at two places, the later one nearer the total, and the total counts up while it
// comes in, ending on the new total.
TEST_F(Played, ResultDiamondSweepsToTheTotal) {
  FinalSceneLogic* fsl = scene().result;
  fsl->SetFinalData(1.0f, 0);
  Button* cont = fsl->btnContineu.get();
  ASSERT_TRUE(FramesUntil([&] { return cont->sceneObject()->isShownInTree(); }, 600)) << "no continue";
  Shot("result-continue");
  const int before = Vars::diamonds;
  Tap(cont->rectTransform()->screenRect().center());
  ASSERT_TRUE(fsl->diamondFinal->sceneObject()->isShownInTree()) << "no diamond flies";
  const Vector2 total = LayoutRect::Of(fsl->objDiamondTop.get())->screenRect().center();
  const Color body = fsl->diamondFinal->GetBehaviour<Image>()->sprite->texture->GetPixelBilinear(0.3f, 0.4f);
  std::vector<Vector2> seen;
  std::vector<std::string> counts;
  for (int frames : {6, 14}) {
    Frames(frames);
    auto shot = Shot("diamond-flight-" + std::to_string(seen.size()));
    const Rect r = fsl->diamondFinal->screenRect();
    const Ink ink = FindInk(shot, r, body, 0.12f);
    ASSERT_GT(ink.count, 20) << "the flying diamond is not drawn";
    EXPECT_NEAR(ink.centre().x, r.center().x, r.width * 0.3f);
    EXPECT_NEAR(ink.centre().y, r.center().y, r.height * 0.3f);
    seen.push_back(r.center());
    counts.push_back(fsl->txtDiamondTop->text);
  }
  EXPECT_GT(Vector2::Distance(seen[0], seen[1]), 20.0f) << "the diamond stands still";
  EXPECT_LT(Vector2::Distance(seen[1], total), Vector2::Distance(seen[0], total)) << "the diamond moves away from the total";
  EXPECT_GT(Vector2::Distance(seen[1], total), 10.0f) << "the diamond is already there";
  const int during = std::stoi(counts[1]);
  EXPECT_GT(during, before) << "the total does not count while the diamond flies";
  EXPECT_LT(during, Vars::diamonds) << "the total jumped before the diamond landed";
  Frames(30);
  EXPECT_EQ(fsl->txtDiamondTop->text, std::to_string(Vars::diamonds));
  EXPECT_LT(Vector2::Distance(fsl->diamondFinal->screenRect().center(), total), 1.0f) << "the diamond does not land on the total";
}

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
