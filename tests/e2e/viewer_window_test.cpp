// The viewer in a real window, driven by xdotool: choose an object in the drop-down, turn the
// camera with a right-drag, zoom with the wheel, cut with a swipe and switch the bounds box on.
// After each step the viewer's own screenshot key saves the camera's picture, and the pictures
// are compared. Widget positions come from the same scene built headless at the window's size.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/ViewerApp.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Storage.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/LayoutRect.h"
#include "tests/e2e/NeedsDisplay.h"
#include "tests/e2e/WindowDriver.h"

using namespace cm;
using namespace cm::window;
namespace fs = std::filesystem;

namespace {
constexpr int kW = 540, kH = 960;
const char* kChoice = "GateTriangle block";

// xdotool speaks window coordinates with the origin at the top left.
std::string At(Vector2 p) {
  return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(kH - p.y));
}

struct Layout {
  Vector2 chooser;  // the drop-down's centre
  Vector2 option;   // the row of kChoice once the list is open
};

Layout Measure() {
  Engine engine;
  Screen::SetSize(kW, kH);
  Log::SetEcho(false);
  Layout l;
  {
    ViewerApp viewer(engine, "");
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    Dropdown* d = viewer.scene().dropdown;
    l.chooser = d->rectTransform()->screenRect().center();
    for (int i = 0; i < static_cast<int>(d->options.size()); ++i)
      if (d->options[i].text == kChoice) l.option = d->optionScreenRect(i).center();
  }
  Log::SetEcho(true);
  EXPECT_GT(l.option.y, 0) << "no row for " << kChoice << " inside the window";
  return l;
}

const Color kBackground = Color::FromBytes(38, 42, 52);

float Diff(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

// Share of pixels that differ between two pictures of the same size.
float Changed(const Texture& a, const Texture& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += Diff(a.GetPixel(x, y), b.GetPixel(x, y)) > 0.1f;
  return static_cast<float>(n) / (a.width() * a.height());
}

// Pixels that are not the background: how much of the picture the object covers.
int Covered(const Texture& t) {
  int n = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) n += Diff(t.GetPixel(x, y), kBackground) > 0.1f;
  return n;
}

// The bounds box's unlit yellow.
int Yellow(const Texture& t) {
  int n = 0;
  for (int y = 0; y < t.height(); ++y)
    for (int x = 0; x < t.width(); ++x) {
      Color c = t.GetPixel(x, y);
      n += c.r > 0.9f && c.g > 0.8f && c.g < 0.98f && c.b < 0.2f;
    }
  return n;
}

}  // namespace

TEST(ViewerWindow, ChooseOrbitZoomCutAndShowTheBounds) {
  CM_SKIP_WITHOUT_DISPLAY();
  const Layout l = Measure();
  const fs::path dir = fs::temp_directory_path() / ("carvemoor-viewer-window-" + std::to_string(getpid()));
  fs::create_directories(dir / "Assets" / "Resources");  // where the screenshot key writes
  const fs::path log = dir / "viewer.log";

  window::GameProcess game({"--viewer", "--window", "540x960", "--data-dir", "data"}, log, dir);
  ASSERT_TRUE(game.started());
  std::string win = window::GameProcess::FindWindow("Carvemoor viewer");
  ASSERT_FALSE(win.empty()) << "no viewer window appeared; log:\n" << ReadFile(log);
  Sleep(1.0);
  const std::string move = "xdotool mousemove --window " + win + " ";
  const Vector2 centre{kW / 2.0f, kH / 2.0f};  // the orbit centre is always in the middle

  int shots = 0;
  auto shot = [&]() -> std::shared_ptr<Texture> {
    Shell(move + At(centre + Vector2(0, -300)));
    Shell("xdotool windowfocus --sync " + win + " key s");
    char name[64];
    std::snprintf(name, sizeof name, "screenshot%04d.png", shots++);
    const fs::path p = dir / "Assets" / "Resources" / name;
    for (int i = 0; i < 50 && !fs::exists(p); ++i) Sleep(0.1);
    Sleep(0.2);
    auto bytes = Storage::ReadAllBytes(p.string());
    if (!bytes) return nullptr;
    return ImageConversion::DecodePNG(*bytes);
  };
  auto drag = [&](int button, Vector2 from, Vector2 to) {
    Shell(move + At(from) + " mousedown " + std::to_string(button));
    for (int i = 1; i <= 10; ++i) {
      Shell(move + At(from + (to - from) * (i / 10.0f)));
      Sleep(0.03);
    }
    Shell("xdotool mouseup " + std::to_string(button));
    Sleep(0.5);
  };

  auto block = shot();
  ASSERT_TRUE(block) << "the S key saved no picture; log:\n" << ReadFile(log);
  ASSERT_EQ(block->width(), kW);
  const Color blockCentre = block->GetPixel(kW / 2, kH / 2);
  EXPECT_GT(blockCentre.r, blockCentre.b + 0.2f) << "the block (orange) is shown first";

  // Choose: open the list, click the row.
  Shell(move + At(l.chooser) + " click 1");
  Sleep(0.5);
  Shell(move + At(l.option) + " click 1");
  Sleep(0.5);
  auto chosen = shot();
  ASSERT_TRUE(chosen);
  const Color chosenCentre = chosen->GetPixel(kW / 2, kH / 2);
  EXPECT_GT(chosenCentre.g, chosenCentre.r) << "the hole-shaped block (green) is shown";
  EXPECT_GT(Changed(*block, *chosen), 0.02f);

  // Orbit: a right-drag turns the camera, so the picture changes.
  drag(3, centre + Vector2(-120, 40), centre + Vector2(120, -40));
  auto turned = shot();
  ASSERT_TRUE(turned);
  EXPECT_GT(Changed(*chosen, *turned), 0.02f) << "the right-drag did not turn the view";

  // Zoom: wheel up brings the camera closer, so the object covers more of the picture.
  for (int i = 0; i < 4; ++i) {
    Shell(move + At(centre) + " click 4");
    Sleep(0.1);
  }
  Sleep(0.3);
  auto zoomed = shot();
  ASSERT_TRUE(zoomed);
  EXPECT_GT(Covered(*zoomed), Covered(*turned) * 1.2f) << "the wheel did not bring the camera closer";

  // Cut: a swipe through the middle.
  drag(1, centre + Vector2(-230, 10), centre + Vector2(230, -10));
  Sleep(1.0);
  auto cut = shot();
  ASSERT_TRUE(cut);
  EXPECT_GT(Changed(*zoomed, *cut), 0.01f) << "the cut changed nothing on screen";
  EXPECT_EQ(Yellow(*cut), 0) << "no bounds box before the key";

  // Bounds: B shows the yellow box.
  Shell("xdotool windowfocus --sync " + win + " key b");
  Sleep(0.3);
  auto boxed = shot();
  ASSERT_TRUE(boxed);
  EXPECT_GT(Yellow(*boxed), 200) << "no yellow bounds box after B";

  int status = game.Stop();
  const std::string text = ReadFile(log);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  EXPECT_EQ(Count(text, "Screenshot saved."), shots) << text;
  EXPECT_EQ(Count(text, "cut: kept: volume "), 1) << "the swipe did not cut:\n" << text;
  EXPECT_NE(text.find("debug drawing on"), std::string::npos) << text;
  EXPECT_EQ(text.find("\nerror: "), std::string::npos) << text;
  fs::remove_all(dir);
}
