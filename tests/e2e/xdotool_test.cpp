// The game in a real window, driven the way a person plays it: xdotool clicks the start button
// and drags the mouse across the block; the game's log must show the run starting and the block
// being cut. The button and block positions come from the same scene built headless at the
// window's size.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/core/Screen.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/LayoutRect.h"
#include "tests/e2e/NeedsDisplay.h"
#include "tests/e2e/WindowDriver.h"

using namespace cm;
using namespace cm::window;
namespace fs = std::filesystem;

namespace {
constexpr int kW = 540, kH = 960;

struct Layout {
  Vector2 start;              // start button centre, screen pixels (bottom-left origin)
  Vector2 cutFrom, cutTo;     // a drag across the upper part of the block
};

Layout Measure() {
  Engine engine;
  Screen::SetSize(kW, kH);
  GameApp game(engine);
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
  Layout l;
  Rect r = game.scene().startButton->rectTransform()->screenRect();
  l.start = r.center();
  Camera* cam = game.scene().mainCamera;
  Vector3 c = game.scene().mainObjParent->position();
  // The block is a unit cube in its parent: cut through its top quarter, past both sides but
  // inside the window (a press outside it would not reach the game).
  Vector3 a = cam->WorldToScreen(c + Vector3(-0.9f, 0.25f, 0));
  Vector3 b = cam->WorldToScreen(c + Vector3(0.9f, 0.25f, 0));
  l.cutFrom = {a.x, a.y};
  l.cutTo = {b.x, b.y};
  EXPECT_TRUE(a.x > 0 && b.x < kW) << "the drag must start and end inside the window";
  return l;
}

void ExpectColor(Color got, Color want, const char* where) {
  EXPECT_NEAR(got.r, want.r, 0.03f) << where;
  EXPECT_NEAR(got.g, want.g, 0.03f) << where;
  EXPECT_NEAR(got.b, want.b, 0.03f) << where;
}

// xdotool speaks window coordinates with the origin at the top left.
std::string At(Vector2 p) {
  return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(kH - p.y));
}
}  // namespace

// The menu frame of the real game: the background gradient's rows at the screen's edge, and the
// block standing out from it at its projected centre.
TEST(WindowPlay, MenuFrameShowsTheGradientRowsAndTheBlock) {
  CM_SKIP_WITHOUT_DISPLAY();
  SdlWindow window;
  WindowOptions wo;
  wo.width = kW;
  wo.height = kH;
  wo.vsync = false;
  std::string error;
  ASSERT_TRUE(window.Open(wo, error)) << error;
  GlRenderer renderer;
  ASSERT_TRUE(renderer.Init(error)) << error;
  Engine engine;
  GameApp game(engine);
  engine.AddSystem(&renderer);
  for (int i = 0; i < 30; ++i) engine.Frame(1.0f / 60);
  auto shot = renderer.ReadScreen();
  engine.RemoveSystem(&renderer);
  ASSERT_EQ(shot->height(), kH);

  std::shared_ptr<Texture> gradient;
  for (Canvas* c : Canvas::all())
    if (c->sortingOrder < 0)
      if (Image* img = c->sceneObject()->GetBehaviourInChildren<Image>())
        if (img->activeSprite()) gradient = img->activeSprite()->texture;
  ASSERT_TRUE(gradient) << "no background gradient";
  const int rows = gradient->height();
  // The path covers the lower screen; the sky shows the gradient's upper rows, top colour first.
  const Color top = gradient->GetPixel(0, rows - 1), bottom = gradient->GetPixel(0, 0);
  ASSERT_GT(std::fabs(top.r - bottom.r) + std::fabs(top.g - bottom.g) + std::fabs(top.b - bottom.b), 0.1f)
      << "the level's gradient should have two colours";
  ExpectColor(shot->GetPixel(3, kH - 3), top, "top row: the gradient's top colour");
  ExpectColor(shot->GetPixel(3, kH * 6 / 10), top, "sky above the path: still the top colour");

  Camera* cam = game.scene().mainCamera;
  Vector3 c = cam->WorldToScreen(game.scene().mainObjParent->position());
  Color block = shot->GetPixel(static_cast<int>(c.x), static_cast<int>(c.y));
  Color behind = gradient->GetPixelBilinear(0.5f, c.y / kH);
  float diff = std::fabs(block.r - behind.r) + std::fabs(block.g - behind.g) + std::fabs(block.b - behind.b);
  EXPECT_GT(diff, 0.3f) << "the block's centre shows the background";
}

TEST(WindowPlay, ClickStartAndDragAcrossTheBlockCutsIt) {
  CM_SKIP_WITHOUT_DISPLAY();
  const Layout l = Measure();
  fs::path dir = fs::temp_directory_path() / ("carvemoor-e2e-" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path log = dir / "game.log";

  std::string dataDir = (dir / "data").string();
  window::GameProcess game({"--window", "540x960", "--data-dir", dataDir}, log);
  ASSERT_TRUE(game.started());
  std::string win = window::GameProcess::FindWindow("Carvemoor");
  ASSERT_FALSE(win.empty()) << "no game window appeared; log:\n" << ReadFile(log);
  Sleep(1.0);  // the level is built and the menu is up

  Shell("xdotool mousemove --window " + win + " " + At(l.start) + " click 1");
  Sleep(1.0);
  // A drag: press, several motion events (xdotool sends one per move), release.
  Shell("xdotool mousemove --window " + win + " " + At(l.cutFrom) + " mousedown 1");
  for (int i = 1; i <= 10; ++i) {
    Vector2 p = l.cutFrom + (l.cutTo - l.cutFrom) * (i / 10.0f);
    Shell("xdotool mousemove --window " + win + " " + At(p));
    Sleep(0.03);
  }
  Shell("xdotool mouseup 1");
  Sleep(1.0);

  int status = game.Stop();
  std::string text = ReadFile(log);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  size_t started = text.find("app event: Level Started");
  ASSERT_NE(started, std::string::npos) << "the start click did not start the run:\n" << text;
  // Every cut rebuilds the lane from the kept piece.
  EXPECT_GE(Count(text.substr(started), "CreateLaneParent"), 1) << "the drag did not cut the block:\n" << text;
  EXPECT_EQ(text.find("\nerror: "), std::string::npos) << text;
  fs::remove_all(dir);
}

// The autopilot in the window writes its report like the headless run, and the exit status says
// whether the run went through: 0 for a level played, 1 when the run was cut short.
TEST(WindowPlay, AutoplayWritesTheReportAndItsExitStatusTellsAStoppedRun) {
  CM_SKIP_WITHOUT_DISPLAY();
  fs::path dir = fs::temp_directory_path() / ("carvemoor-report-" + std::to_string(getpid()));
  fs::create_directories(dir);
  struct Row {
    const char* args;
    int status;
    bool interrupted;
    int levels;
  } rows[] = {
      // Both from the first level: the first row's finished level must not move the second on.
      {"--fresh --autoplay --levels 1 --no-vsync", 0, false, 1},
      {"--fresh --autoplay --levels 2 --frames 90", 1, true, 0},  // the frame limit stops it in level 0
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.args);
    fs::path report = dir / "report.json";
    fs::remove(report);
    std::string cmd = std::string("CARVEMOOR_DATA_DIR=") + dir.string() + " " + CARVEMOOR_BINARY + " " + r.args +
                      " --report " + report.string() + " > " + (dir / "log.txt").string() + " 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), r.status) << ReadFile(dir / "log.txt").substr(0, 2000);
    std::string json = ReadFile(report);
    ASSERT_FALSE(json.empty()) << "no report";
    EXPECT_NE(json.find(std::string("\"interrupted\": ") + (r.interrupted ? "true" : "false")), std::string::npos) << json;
    EXPECT_EQ(Count(json, "\"completed\": true"), r.levels) << json;
  }
  fs::remove_all(dir);
}

// Left alone at the menu the game draws about one frame per refresh of the display (60 under
// Xvfb), not as many as the machine can. The window shows before the scene is built, and a
// loaded machine's debug build spends most of a second on that, so it is left three seconds.
TEST(WindowPlay, IdleMenuRunsAtTheDisplaysRate) {
  CM_SKIP_WITHOUT_DISPLAY();
  fs::path dir = fs::temp_directory_path() / ("carvemoor-rate-" + std::to_string(getpid()));
  fs::create_directories(dir);
  GameProcess game({"--window", "540x960", "--data-dir", (dir / "data").string()}, dir / "game.log");
  ASSERT_FALSE(GameProcess::FindWindow("Carvemoor").empty()) << ReadFile(dir / "game.log");
  Sleep(3.0);
  const int status = game.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  const std::string text = ReadFile(dir / "game.log");
  int frames = 0;
  double seconds = 0;
  const size_t at = text.find("frames in ");
  ASSERT_NE(at, std::string::npos) << text;
  ASSERT_EQ(std::sscanf(text.c_str() + text.rfind('\n', at) + 1, "window: %d frames in %lf s", &frames, &seconds), 2)
      << text;
  ASSERT_GT(seconds, 1.5);
  EXPECT_LE(frames / seconds, 66.0) << frames << " frames in " << seconds << " s";
  EXPECT_GE(frames / seconds, 10.0) << "the game hardly ran";
  fs::remove_all(dir);
}

// Escape at the menu closes the game.
TEST(WindowPlay, EscapeAtTheMenuQuits) {
  CM_SKIP_WITHOUT_DISPLAY();
  fs::path dir = fs::temp_directory_path() / ("carvemoor-escape-" + std::to_string(getpid()));
  fs::create_directories(dir);
  GameProcess game({"--window", "540x960", "--data-dir", (dir / "data").string()}, dir / "game.log");
  const std::string win = GameProcess::FindWindow("Carvemoor");
  ASSERT_FALSE(win.empty()) << ReadFile(dir / "game.log");
  Sleep(1.0);
  Shell("xdotool windowfocus --sync " + win + " 2>/dev/null; xdotool key --window " + win + " Escape");
  EXPECT_EQ(game.Wait(5), 0) << "Escape did not close the game:\n" << ReadFile(dir / "game.log");
  EXPECT_NE(ReadFile(dir / "game.log").find("Escape at the menu"), std::string::npos);
  fs::remove_all(dir);
}

// With no display at all the game says so in one line, names the ways to play, and fails.
TEST(WindowPlay, NoDisplaySaysHowToPlayAndFails) {
  fs::path dir = fs::temp_directory_path() / ("carvemoor-nodisplay-" + std::to_string(getpid()));
  fs::create_directories(dir);
  GameProcess game({"--data-dir", (dir / "data").string()}, dir / "game.log", {}, {{"DISPLAY", ""}});
  const int code = game.Wait(10);
  const std::string text = ReadFile(dir / "game.log");
  EXPECT_EQ(code, 1) << text;
  EXPECT_NE(text.find("no display found"), std::string::npos) << text;
  EXPECT_NE(text.find("--headless --autoplay"), std::string::npos) << text;
  fs::remove_all(dir);
}

// Looking for a sound device prints nothing of the sound library's own; without one the game
// says in one line that it plays silent.
TEST(WindowPlay, NoSoundCardIsOneLine) {
  CM_SKIP_WITHOUT_DISPLAY();
  fs::path dir = fs::temp_directory_path() / ("carvemoor-sound-" + std::to_string(getpid()));
  fs::create_directories(dir);
  GameProcess game({"--window", "540x960", "--frames", "20", "--data-dir", (dir / "data").string()},
                   dir / "game.log", {}, {{"SDL_AUDIODRIVER", ""}});
  EXPECT_EQ(game.Wait(20), 0);
  const std::string text = ReadFile(dir / "game.log");
  EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
  EXPECT_LE(Count(text, "playing silent"), 1) << text;
  fs::remove_all(dir);
}
