// The window's shape: a window asked larger than the desktop opens inside it with the shape
// asked for, and in a landscape window the interface keeps its widgets apart on every screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "content/EditorScene.h"
#include "game/GameController.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Storage.h"
#include "platform/core/Transform.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Canvas.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/Graphic.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "tests/e2e/NeedsDisplay.h"
#include "tests/e2e/WindowDriver.h"
#include "ui/FinalSceneLogic.h"
#include "ui/SettingsPanel.h"
#include "ui/TutorialHand.h"
#include "ui/UIController.h"

using namespace cm;
using namespace cm::window;

namespace {

// The desktop of these tests is their own Xvfb's 1280 x 1024 screen (see CMakeLists.txt).
constexpr int kDeskW = 1280, kDeskH = 1024;

// Width and height of a PNG file, from its header.
bool PngSize(const fs::path& p, int& w, int& h) {
  const std::string b = ReadFile(p);
  if (b.size() < 24 || b.compare(1, 3, "PNG") != 0) return false;
  auto be = [&](size_t at) {
    return static_cast<int>((static_cast<uint8_t>(b[at]) << 24) | (static_cast<uint8_t>(b[at + 1]) << 16) |
                            (static_cast<uint8_t>(b[at + 2]) << 8) | static_cast<uint8_t>(b[at + 3]));
  };
  w = be(16);
  h = be(20);
  return true;
}

TEST(WindowFit, ATooLargeWindowOpensInsideTheDesktopWithItsShape) {
  CM_SKIP_WITHOUT_DISPLAY();
  ASSERT_EQ(Shell("xdotool getdisplaygeometry"), std::to_string(kDeskW) + " " + std::to_string(kDeskH) + "\n")
      << "the X server is not this suite's own " << kDeskW << "x" << kDeskH << " screen";
  const fs::path dir = fs::temp_directory_path() / ("cm_fit_" + std::to_string(getpid()));
  fs::create_directories(dir / "data");
  struct Case {
    const char* asked;
    int w, h;  // the size that fits the desktop, the same shape
  } cases[] = {{"1080x1920", 576, 1024}, {"2560x1440", 1280, 720}, {"540x960", 540, 960}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    // The picture is drawn at the window's real size.
    const fs::path shot = dir / "shot.png", log = dir / "shot.log";
    {
      GameProcess game({"--data-dir", (dir / "data").string(), "--window", c.asked, "--screenshot-after", "5",
                        shot.string()},
                       log);
      ASSERT_EQ(game.Wait(60), 0) << ReadFile(log);
    }
    int w = 0, h = 0;
    ASSERT_TRUE(PngSize(shot, w, h)) << ReadFile(log);
    EXPECT_EQ(w, c.w);
    EXPECT_EQ(h, c.h);
    const bool shrunk = std::string(c.asked) != std::to_string(c.w) + "x" + std::to_string(c.h);
    EXPECT_EQ(Count(ReadFile(log), "opened at " + std::to_string(c.w) + "x" + std::to_string(c.h)), shrunk ? 1 : 0)
        << ReadFile(log);

    // The window itself, as the X server has it: inside the desktop.
    const fs::path playLog = dir / "play.log";
    GameProcess game({"--data-dir", (dir / "data").string(), "--window", c.asked, "--frames", "100000"}, playLog);
    const std::string win = GameProcess::FindWindow("Carvemoor");
    ASSERT_FALSE(win.empty()) << ReadFile(playLog);
    std::istringstream geo(Shell("xdotool getwindowgeometry --shell " + win));
    int x = -1, y = -1, gw = 0, gh = 0;
    for (std::string line; std::getline(geo, line);) {
      if (line.rfind("X=", 0) == 0) x = std::stoi(line.substr(2));
      if (line.rfind("Y=", 0) == 0) y = std::stoi(line.substr(2));
      if (line.rfind("WIDTH=", 0) == 0) gw = std::stoi(line.substr(6));
      if (line.rfind("HEIGHT=", 0) == 0) gh = std::stoi(line.substr(7));
    }
    EXPECT_EQ(gw, c.w);
    EXPECT_EQ(gh, c.h);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x + gw, kDeskW);
    EXPECT_LE(y + gh, kDeskH);
    game.Stop();
  }
  fs::remove_all(dir);
}

// One widget as the player sees it: the rectangle of everything it draws.
struct Widget {
  std::string name;
  Rect rect;
};

Rect Union(const Rect& a, const Rect& b) {
  if (a.width <= 0 || a.height <= 0) return b;
  if (b.width <= 0 || b.height <= 0) return a;
  const float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
  return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

// What `o` and its active children draw, in screen pixels: an image its rectangle, a text its
// letters.
void DrawnRect(const SceneObject* o, Rect& into) {
  if (!o->isShownInTree()) return;
  if (const LayoutRect* r = o->GetBehaviour<LayoutRect>())
    for (Graphic* g : o->GetBehaviours<Graphic>()) {
      if (!g->isShownAndEnabled() || g->color.a <= 0.01f) continue;
      if (auto* t = dynamic_cast<Text*>(g))
        for (const GlyphQuad& q : t->Layout()) into = Union(into, q.screen);
      else
        into = Union(into, r->screenRect());
    }
  for (Transform* c : o->transform()->children()) DrawnRect(c->sceneObject(), into);
}

// The widgets of every canvas: below the canvas, the full-screen boxes (panels, dimmers, the
// tap-anywhere area) hold widgets; each first rectangle smaller than the screen is one widget.
void CollectWidgets(const SceneObject* o, std::vector<Widget>& out) {
  for (Transform* c : o->transform()->children()) {
    const SceneObject* child = c->sceneObject();
    const LayoutRect* r = child->GetBehaviour<LayoutRect>();
    if (!child->isShownInTree() || !r) continue;
    // The lesson's hand moves across the play area by design, over its own trail.
    if (child->GetBehaviour<TutorialHand>()) continue;
    const Rect s = r->screenRect();
    if (s.width * s.height >= 0.9f * Screen::width() * Screen::height()) {
      // A modal cover (its own dimmer over the screen) hides what was drawn before it.
      for (Graphic* g : child->GetBehaviours<Graphic>())
        if (g->isShownAndEnabled() && g->color.a >= 0.5f) out.clear();
      CollectWidgets(child, out);
      continue;
    }
    Rect drawn;
    DrawnRect(child, drawn);
    if (drawn.width <= 0 || drawn.height <= 0) continue;
    out.push_back({child->name, drawn});
    // A card (a drawn panel of a sixth of the reference screen or more, the shop's) lays out
    // widgets of its own.
    bool drawsItself = false;
    for (Graphic* g : child->GetBehaviours<Graphic>()) drawsItself |= g->isShownAndEnabled() && g->color.a >= 0.5f;
    const Canvas* canvas = child->GetBehaviourInParent<Canvas>();
    const float k = canvas ? canvas->scaleFactor() : 1.0f;
    if (drawsItself && s.width * s.height >= 0.15f * k * k * 1080 * 1920)
      for (Transform* part : c->children()) {
        Rect p;
        DrawnRect(part->sceneObject(), p);
        if (p.width > 0 && p.height > 0) out.push_back({child->name + "/" + part->sceneObject()->name, p});
      }
  }
}

bool Within(const std::string& part, const std::string& whole) { return part.rfind(whole + "/", 0) == 0; }

// The widgets of every canvas, or of the frontmost only (a screen over the game's own).
std::vector<Widget> Widgets(bool frontOnly) {
  std::vector<Widget> out;
  std::vector<Canvas*> all = Canvas::all();
  if (frontOnly && !all.empty()) all.erase(all.begin(), all.end() - 1);
  for (Canvas* c : all) CollectWidgets(c->sceneObject(), out);
  return out;
}

// Pairs of widgets that overlap by more than a pixel each way.
std::string Overlaps(const std::vector<Widget>& ws) {
  std::string out;
  for (size_t i = 0; i < ws.size(); ++i)
    for (size_t j = i + 1; j < ws.size(); ++j) {
      const Rect &a = ws[i].rect, &b = ws[j].rect;
      const float ox = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
      const float oy = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
      if (ox > 1 && oy > 1 && !Within(ws[i].name, ws[j].name) && !Within(ws[j].name, ws[i].name)) out += "  " + ws[i].name + " and " + ws[j].name + "\n";
    }
  return out;
}

std::string List(const std::vector<Widget>& ws) {
  std::ostringstream s;
  for (const Widget& w : ws)
    s << "  " << w.name << " (" << w.rect.x << ", " << w.rect.y << ", " << w.rect.width << " x " << w.rect.height
      << ")\n";
  return s.str();
}

// Calls `probe` after the drawing of every frame.
class FrameProbe : public EngineSystem {
 public:
  std::function<void()> probe;
  void Render() override {
    if (probe) probe();
  }
};

struct Size {
  int w, h;
};

class Shape : public testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    CM_SKIP_WITHOUT_DISPLAY();
    WindowOptions wo;
    wo.width = GetParam().w;
    wo.height = GetParam().h;
    wo.vsync = false;
    std::string error;
    ASSERT_TRUE(window_.Open(wo, error)) << error;
    ASSERT_EQ(window_.drawableWidth(), GetParam().w);
    ASSERT_TRUE(renderer_.Init(error)) << error;
    engine_ = std::make_unique<Engine>();
    game_ = std::make_unique<GameApp>(*engine_);
    engine_->AddSystem(&renderer_);
    engine_->AddSystem(&probe_);
    UIController* ui = UIController::uic;
    ASSERT_TRUE(FramesUntil([&] { return Up(game_->scene().startButton->sceneObject()) && !Up(ui->panelLoading.get()); }, 120));
    Frames(20);
  }
  void TearDown() override {
    if (engine_) {
      engine_->RemoveSystem(&probe_);
      engine_->RemoveSystem(&renderer_);
    }
    game_.reset();
    engine_.reset();
    Input::Reset();
  }

  static bool Up(const SceneObject* o) { return o && o->isShownInTree(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(1.0f / 60);
  }
  bool FramesUntil(const std::function<bool()>& done, int most) {
    for (int i = 0; i < most && !done(); ++i) engine_->Frame(1.0f / 60);
    return done();
  }
  void Tap(const SceneObject* o) {
    const Vector2 p = LayoutRect::Of(const_cast<SceneObject*>(o))->screenRect().center();
    Input::QueuePointerMove(p);
    Input::QueuePointerDown(p);
    Frames(1);
    Input::QueuePointerUp(p);
    Frames(1);
  }
  // The widgets of the screen now shown, apart; with CARVEMOOR_SHOTS set the frame is saved too.
  void ExpectApart(const std::string& screen, bool frontOnly = false) {
    const std::vector<Widget> ws = Widgets(frontOnly);
    const std::string at = screen + " at " + std::to_string(GetParam().w) + "x" + std::to_string(GetParam().h);
    EXPECT_GE(ws.size(), 2u) << at << ": too few widgets to compare\n" << List(ws);
    EXPECT_EQ(Overlaps(ws), "") << at << ": widgets overlap; the widgets:\n" << List(ws);
    if (const char* dir = std::getenv("CARVEMOOR_SHOTS"))
      Storage::WriteAllBytes(std::string(dir) + "/shape-" + at.substr(screen.size() + 4) + "-" + screen + ".png",
                             ImageConversion::EncodeToPNG(*renderer_.ReadScreen()));
    ++screens_;
  }
  const GameScene::Handles& scene() const { return game_->scene(); }

  SdlWindow window_;
  GlRenderer renderer_;
  FrameProbe probe_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<GameApp> game_;
  int screens_ = 0;
};

TEST_P(Shape, MenuSettingsEditorAndShopKeepTheirWidgetsApart) {
  ExpectApart("menu");
  const EditorScene::Handles& editor = game_->editor();
  Tap(scene().menu.gear->sceneObject());
  Frames(30);
  ASSERT_TRUE(Up(scene().menu.settings->panel.get())) << "the gear did not open the settings";
  ExpectApart("settings");
  Tap(editor.editButton->sceneObject());
  Frames(30);
  ASSERT_TRUE(Up(editor.closeButton->sceneObject())) << "the editor did not open";
  // The editor covers the game's menu; its own panels must keep apart.
  ExpectApart("editor", true);
  Tap(editor.closeButton->sceneObject());
  Frames(30);
  ASSERT_FALSE(Up(editor.closeButton->sceneObject())) << "the editor did not close";
  Tap(UIController::uic->btnSideShop.get());
  Frames(30);
  ExpectApart("shop");
  EXPECT_EQ(screens_, 4);
}

TEST_P(Shape, RunCrashAndResultKeepTheirWidgetsApart) {
  // A run that leaves the first gate uncarved: the ride, then the collision panel.
  UIController* ui = UIController::uic;
  Autopilot pilot(*engine_, scene());
  ASSERT_TRUE(pilot.WaitFor([&] { return pilot.LevelReady(); }, 5));
  pilot.Tap(game_->scene().startButton->rectTransform()->screenRect().center());
  // Level 0 pauses for its lesson; a tap away from the buttons goes on.
  if (pilot.WaitFor([] { return GameController::gc->tutorialActive; }, 0.5f))
    pilot.Tap({Screen::width() * 0.5f, Screen::height() * 0.35f});
  ASSERT_TRUE(pilot.WaitFor([] { return MainObjMovement::mom->startmove(); }, 1));
  Frames(90);
  ExpectApart("run");
  ASSERT_TRUE(pilot.WaitFor([&] { return pilot.Collided(); }, 30)) << "no crash";
  Frames(30);
  ExpectApart("crash");

  // A run played well: the result screen once its buttons are up.
  Tap(scene().restartButton->sceneObject());
  int resultFrames = 0;
  probe_.probe = [&] {
    // The autopilot continues at once: the screen as it is when continue is offered.
    if (Up(ui->btn_continue.get()) && ++resultFrames == 1) ExpectApart("result");
  };
  const Autopilot::LevelResult played = Autopilot(*engine_, scene()).PlayLevel();
  EXPECT_TRUE(played.completed) << (played.failures.empty() ? "" : played.failures.front());
  probe_.probe = nullptr;
  EXPECT_EQ(screens_, 3) << "the result screen was not reached";
}

INSTANTIATE_TEST_SUITE_P(Sizes, Shape, testing::Values(Size{1280, 720}, Size{540, 960}),
                         [](const testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
