// The level editor in a real window. In process: the grid shows the palette's pictures where
// they were put (pixels read back). Out of process: the game driven by xdotool, from the level
// map's gear and the settings' LEVEL EDITOR through the palette, SAVE, the table-source toggle and PLAY; then the file
// and the level the game built are checked. Positions come from the same scene built headless at
// the window's size.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/GameApp.h"
#include "editor/EditorController.h"
#include "editor/ElementControll.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/Storage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Toggle.h"
#include "platform/widgets/WidgetInput.h"
#include "tests/e2e/NeedsDisplay.h"
#include "tests/e2e/WindowDriver.h"

using namespace cm;
using namespace cm::window;
namespace fs = std::filesystem;

namespace {
constexpr int kW = 540, kH = 960;
constexpr int kStart = 225;

std::string Line(std::initializer_list<std::pair<int, std::string>> cells) {
  std::vector<std::string> all(231, "0");
  for (auto& [i, t] : cells) all[static_cast<size_t>(i)] = t;
  std::string out;
  for (size_t i = 0; i < all.size(); ++i) out += (i ? "," : "") + all[i];
  return out;
}

Vector2 Centre(SceneObject* o) { return LayoutRect::Of(o)->screenRect().center(); }
Vector2 Centre(Pressable* s) { return s->rectTransform()->screenRect().center(); }

Button* Entry(const EditorScene::Handles& h, const std::string& name) {
  for (auto& [n, b] : h.elementEntries)
    if (n == name) return b;
  for (auto& [n, b] : h.gateEntries)
    if (n == name) return b;
  return nullptr;
}

float Diff(Color a, Color b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }
}  // namespace

// Pictures on the grid, read back from the screen: a straight piece's road in the cell's middle,
// the gate's wall round its hole over it.
TEST(EditorWindow, TheGridShowsThePalettePictures) {
  CM_SKIP_WITHOUT_DISPLAY();
  fs::path dir = fs::temp_directory_path() / ("carvemoor-editor-window-" + std::to_string(getpid()));
  fs::create_directories(dir);
  Storage::SetDataPath(dir.string());
  SdlWindow window;
  WindowOptions wo;
  wo.width = kW;
  wo.height = kH;
  wo.vsync = false;
  std::string error;
  ASSERT_TRUE(window.Open(wo, error)) << error;
  GlRenderer renderer;
  ASSERT_TRUE(renderer.Init(error)) << error;
  {
    Engine engine;
    GameApp game(engine);
    engine.AddSystem(&renderer);
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    };
    auto click = [&](Vector2 p) {
      Input::QueuePointerMove(p);
      Input::QueuePointerDown(p);
      frames(1);
      Input::QueuePointerUp(p);
      frames(1);
    };
    const EditorScene::Handles& h = game.editor();
    frames(30);
    click(Centre(game.scene().menu.gear));
    click(Centre(h.editButton));
    const int cell = 111;  // row 10, column 1: off the built-in path
    SceneObject* target = h.editor->Cell(cell);
    Rect r = LayoutRect::Of(target)->screenRect();
    Vector2 mid = r.center();
    frames(2);
    auto before = renderer.ReadScreen();
    click(Centre(target));
    // Every gate of the palette is on the palette, within the screen, however many there are.
    const Rect pal = LayoutRect::Of(h.palette->sceneObject())->screenRect();
    for (const auto& [name, button] : h.gateEntries) {
      const Rect e = button->rectTransform()->screenRect();
      EXPECT_TRUE(e.xMin() >= pal.xMin() && e.xMax() <= pal.xMax() && e.yMin() >= pal.yMin() && e.yMax() <= pal.yMax() &&
                  e.xMax() <= Screen::width())
          << name << " off the palette";
    }
    if (const char* dir = std::getenv("CARVEMOOR_SHOTS")) {
      frames(1);
      Storage::WriteAllBytes(std::string(dir) + "/editor-palette.png", ImageConversion::EncodeToPNG(*renderer.ReadScreen()));
    }
    click(Centre(Entry(h, "V")));
    click(Centre(Entry(h, "GateSquare")));
    click(Centre(h.okButton));
    frames(2);
    auto after = renderer.ReadScreen();
    engine.RemoveSystem(&renderer);

    // The road runs up the cell's middle, seen through the hole of the gate's wall over it.
    const Color road = Color::FromBytes(236, 232, 222), wall = Color::FromBytes(90, 170, 240);
    const Vector2 onRoad{mid.x - 3, mid.y};
    Color gotMid = after->GetPixel(static_cast<int>(onRoad.x), static_cast<int>(onRoad.y));
    EXPECT_LT(Diff(gotMid, road), 0.05f) << "the straight piece's road in the cell's middle";
    EXPECT_GT(Diff(before->GetPixel(static_cast<int>(onRoad.x), static_cast<int>(onRoad.y)), road), 0.05f)
        << "the empty cell must not look like a road already";
    const float side = std::min(0.84f * r.width, 0.92f * r.height);
    const Vector2 onWall{r.center().x + 0.45f * side, r.center().y + 0.45f * side};
    EXPECT_LT(Diff(after->GetPixel(static_cast<int>(onWall.x), static_cast<int>(onWall.y)), wall), 0.08f)
        << "the gate's picture: its wall round the hole";
    EXPECT_GT(Diff(before->GetPixel(static_cast<int>(onWall.x), static_cast<int>(onWall.y)), wall), 0.08f);
    EXPECT_EQ(EditorController::CellText(target), "V_GateSquare");
  }
  Storage::ResetDataPath();
  fs::remove_all(dir);
}

// At a phone's size, a small window and a landscape one: every line between the grid's cells
// shows, the grid and the bars above and below it sit in the window's middle, and the palette
// opened on a cell in the top rows or the bottom rows leaves that cell in sight (pixels read back).
TEST(EditorWindow, GridLinesShowTheBarsSitOverTheGridAndThePaletteKeepsClearOfTheCell) {
  CM_SKIP_WITHOUT_DISPLAY();
  fs::path dir = fs::temp_directory_path() / ("carvemoor-editor-sizes-" + std::to_string(getpid()));
  fs::create_directories(dir);
  Storage::SetDataPath(dir.string());
  for (auto [w, hgt] : {std::pair{540, 960}, std::pair{338, 600}, std::pair{960, 540}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
    SdlWindow window;
    WindowOptions wo;
    wo.width = w;
    wo.height = hgt;
    wo.vsync = false;
    std::string error;
    ASSERT_TRUE(window.Open(wo, error)) << error;
    GlRenderer renderer;
    ASSERT_TRUE(renderer.Init(error)) << error;
    Engine engine;
    GameApp game(engine);
    engine.AddSystem(&renderer);
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60);
    };
    auto click = [&](Vector2 p) {
      Input::QueuePointerMove(p);
      Input::QueuePointerDown(p);
      frames(1);
      Input::QueuePointerUp(p);
      frames(1);
    };
    const EditorScene::Handles& h = game.editor();
    frames(30);
    h.editor->OpenOptionPanel();
    Input::QueuePointerMove({1, 1});  // no cell under the mouse
    frames(3);
    auto shot = renderer.ReadScreen();
    // Gaps along row 10 and down column 5: a pixel in each gap differs from the cells beside it.
    auto gaps = [&](bool across) {
      int seen = 0, n = across ? EditorScene::kColumns - 1 : EditorScene::kRows - 1;
      for (int k = 0; k < n; ++k) {
        Rect a = LayoutRect::Of(h.editor->Cell(across ? 110 + k : k * 11 + 5))->screenRect();
        Rect b = LayoutRect::Of(h.editor->Cell(across ? 111 + k : (k + 1) * 11 + 5))->screenRect();
        Color inA = shot->GetPixel(static_cast<int>(a.center().x), static_cast<int>(a.center().y));
        bool line = false;
        for (int x = static_cast<int>(across ? a.xMax() - 1 : a.center().x); x <= static_cast<int>(across ? b.xMin() + 1 : a.center().x); ++x)
          for (int y = static_cast<int>(across ? a.center().y : b.yMax() - 1); y <= static_cast<int>(across ? a.center().y : a.yMin() + 1); ++y)
            line = line || Diff(shot->GetPixel(x, y), inA) > 0.06f;
        seen += line;
      }
      return std::pair{seen, n};
    };
    for (bool across : {true, false}) {
      auto [seen, n] = gaps(across);
      EXPECT_EQ(seen, n) << (across ? "lines across row 10" : "lines down column 6");
    }
    // The grid in the window's middle, whatever its shape.
    const float middle = 0.5f * (LayoutRect::Of(h.editor->Cell(110))->screenRect().xMin() +
                                 LayoutRect::Of(h.editor->Cell(120))->screenRect().xMax());
    EXPECT_NEAR(middle, Screen::width() / 2.0f, 3.0f) << "screen " << Screen::width() << "x" << Screen::height();
    // The bars over it: their controls, first to last, centred too, and drawn where they lie.
    for (auto [first, last] : {std::pair<Pressable*, Pressable*>{h.minusButton, h.closeButton},
                               std::pair<Pressable*, Pressable*>{h.saveButton, h.pasteInput}}) {
      const Rect a = first->rectTransform()->screenRect(), b = last->rectTransform()->screenRect();
      EXPECT_NEAR(0.5f * (a.xMin() + b.xMax()), Screen::width() / 2.0f, 3.0f) << first->sceneObject()->name;
    }
    for (auto [button, face] : {std::pair<Button*, Color>{h.closeButton, Color::FromBytes(240, 90, 80)},
                                std::pair<Button*, Color>{h.playButton, Color::FromBytes(90, 200, 110)}}) {
      // Beside the label, on the button's face.
      const Rect r = button->rectTransform()->screenRect();
      const Vector2 p{r.xMin() + 0.12f * r.width, r.center().y};
      EXPECT_LT(Diff(shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y)), face), 0.1f) << button->sceneObject()->name;
    }
    if (const char* shots = std::getenv("CARVEMOOR_SHOTS"))
      Storage::WriteAllBytes(std::string(shots) + "/editor-" + std::to_string(w) + "x" + std::to_string(hgt) + ".png",
                             ImageConversion::EncodeToPNG(*shot));
    for (int cell : {2 * 11 + 4, 18 * 11 + 6, 0, 230}) {
      SCOPED_TRACE(cell);
      click(LayoutRect::Of(h.editor->Cell(cell))->screenRect().center());
      frames(1);
      ASSERT_TRUE(h.palette->sceneObject()->isShownInTree());
      const Rect c = LayoutRect::Of(h.editor->Cell(cell))->screenRect(), p = LayoutRect::Of(h.palette->sceneObject())->screenRect();
      EXPECT_FALSE(p.xMin() < c.xMax() && c.xMin() < p.xMax() && p.yMin() < c.yMax() && c.yMin() < p.yMax())
          << "the palette covers the cell";
      auto open = renderer.ReadScreen();
      if (const char* shots = std::getenv("CARVEMOOR_SHOTS"); shots && cell == 0)
        Storage::WriteAllBytes(std::string(shots) + "/editor-" + std::to_string(w) + "x" + std::to_string(hgt) + "-palette.png",
                               ImageConversion::EncodeToPNG(*open));
      EXPECT_LT(Diff(open->GetPixel(static_cast<int>(c.center().x), static_cast<int>(c.center().y)), EditorController::kSelectedCell),
                0.25f)
          << "the selected cell shows, highlighted";
      click(Centre(h.okButton));
    }
    engine.RemoveSystem(&renderer);
  }
  Storage::ResetDataPath();
  fs::remove_all(dir);
}

namespace {
struct EditorLayout {
  Vector2 gear, edit, ok, save, copy, toggle, play, close, plus;
  Vector2 copyCode, paste;
  Vector2 questionSave, questionDiscard, questionStay, backFromCollision;
  Vector2 cell225, cell214, cell203;
  Vector2 straight, gate;
};

EditorLayout Measure() {
  Engine engine;
  Screen::SetSize(kW, kH);
  GameApp game(engine);
  for (int i = 0; i < 5; ++i) engine.Frame(1.0f / 60);
  const EditorScene::Handles& h = game.editor();
  h.editor->OpenOptionPanel();
  h.palette->AddActiveObject(h.editor->Cell(kStart));
  engine.Frame(1.0f / 60);
  EditorLayout l;
  l.gear = Centre(game.scene().menu.gear);
  l.edit = Centre(h.editButton);
  l.ok = Centre(h.okButton);
  l.save = Centre(h.saveButton);
  l.copy = Centre(h.copyButton);
  l.toggle = Centre(h.fileToggle);
  l.play = Centre(h.playButton);
  l.close = Centre(h.closeButton);
  l.plus = Centre(h.plusButton);
  l.copyCode = Centre(h.copyCodeButton);
  l.paste = Centre(h.pasteInput);
  h.question->SetShown(true);
  l.questionSave = Centre(h.questionSave);
  l.questionDiscard = Centre(h.questionDiscard);
  l.questionStay = Centre(h.questionStay);
  h.question->SetShown(false);
  l.cell225 = Centre(h.editor->Cell(225));
  l.cell214 = Centre(h.editor->Cell(214));
  l.cell203 = Centre(h.editor->Cell(203));
  l.straight = Centre(Entry(h, "V"));
  l.gate = Centre(Entry(h, "GateSquare"));
  // Shown only on the collision panel after PLAY: everything above it shown for a moment.
  std::vector<SceneObject*> hidden;
  for (Transform* t = h.backFromCollision->sceneObject()->transform(); t; t = t->parent())
    if (!t->sceneObject()->isShown()) hidden.push_back(t->sceneObject());
  for (SceneObject* o : hidden) o->SetShown(true);
  l.backFromCollision = Centre(h.backFromCollision);
  for (SceneObject* o : hidden) o->SetShown(false);
  return l;
}

// xdotool speaks window coordinates with the origin at the top left.
std::string At(Vector2 p) {
  return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(kH - p.y));
}

// A real click in the game's window, and time for the game to answer it.
void ClickIn(const std::string& win, Vector2 p) {
  Shell("xdotool mousemove --window " + win + " " + At(p) + " click 1");
  Sleep(0.35);
}
}  // namespace

// The real mouse, moved by xdotool over the editor in a window of this process: the button under
// it darkens by its hover tint, the others keep their faces, and moving on takes the hover along.
TEST(EditorWindow, TheButtonUnderTheMouseShowsIt) {
  CM_SKIP_WITHOUT_DISPLAY();
  fs::path dir = fs::temp_directory_path() / ("carvemoor-editor-hover-" + std::to_string(getpid()));
  fs::create_directories(dir);
  Storage::SetDataPath(dir.string());
  Input::Reset();
  SdlWindow window;
  WindowOptions wo;
  wo.width = kW;
  wo.height = kH;
  wo.vsync = false;
  wo.title = "CarvemoorEditorHover";
  std::string error;
  ASSERT_TRUE(window.Open(wo, error)) << error;
  GlRenderer renderer;
  ASSERT_TRUE(renderer.Init(error)) << error;
  {
    Engine engine;
    GameApp game(engine);
    engine.AddSystem(&renderer);
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        window.PumpEvents();
        engine.Frame(1.0f / 60);
      }
    };
    const EditorScene::Handles& h = game.editor();
    frames(30);
    h.editor->OpenOptionPanel();
    frames(3);
    const std::string win = window::GameProcess::FindWindow(wo.title);
    ASSERT_FALSE(win.empty()) << "the window did not appear";
    // Moves the mouse and waits until the game has seen it there (slow under the sanitizers).
    auto mouse = [&](Vector2 p) {
      Shell("xdotool mousemove --window " + win + " " + At(p));
      for (int i = 0; i < 300; ++i) {
        frames(1);
        const Vector3 m = Input::pointerPosition();
        if (std::fabs(m.x - p.x) <= 1.5f && std::fabs(m.y - p.y) <= 1.5f) break;
        Sleep(0.01);
      }
      frames(2);
      return renderer.ReadScreen();
    };
    // A point of a button's face beside its label.
    auto face = [](Button* b) {
      const Rect r = b->rectTransform()->screenRect();
      return Vector2{r.xMin() + 0.1f * r.width, r.center().y};
    };
    auto pixel = [](const std::shared_ptr<Texture>& shot, Vector2 p) {
      return shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    // Over the status line: no control there.
    auto rest = mouse(LayoutRect::Of(h.message->sceneObject())->screenRect().center());
    ASSERT_TRUE(Input::pointerIsMouse());
    EXPECT_EQ(WidgetInput::hovered(), nullptr);
    Button* buttons[] = {h.saveButton, h.copyButton, h.playButton, h.closeButton};
    for (Button* over : {h.saveButton, h.copyButton, h.playButton}) {
      SCOPED_TRACE(over->sceneObject()->name);
      auto shot = mouse(Centre(over));
      EXPECT_EQ(WidgetInput::hovered(), over);
      for (Button* b : buttons) {
        const Color was = pixel(rest, face(b)), now = pixel(shot, face(b));
        if (b == over)
          EXPECT_LT(Diff(now, was * b->colors.hoverColor), 0.04f) << b->sceneObject()->name << " does not show the mouse";
        else
          EXPECT_LT(Diff(now, was), 0.02f) << b->sceneObject()->name << " changed without the mouse over it";
      }
      EXPECT_GT(Diff(pixel(shot, face(over)), pixel(rest, face(over))), 0.1f) << "too faint to see";
    }
    if (const char* shots = std::getenv("CARVEMOOR_SHOTS"))
      Storage::WriteAllBytes(std::string(shots) + "/editor-hover.png", ImageConversion::EncodeToPNG(*renderer.ReadScreen()));
    auto back = mouse(LayoutRect::Of(h.message->sceneObject())->screenRect().center());
    EXPECT_LT(Diff(pixel(back, face(h.playButton)), pixel(rest, face(h.playButton))), 0.02f) << "the hover stayed behind";
    engine.RemoveSystem(&renderer);
  }
  Input::Reset();
  Storage::ResetDataPath();
  fs::remove_all(dir);
}

TEST(EditorWindow, MakeALevelWithTheMouseSaveItAndPlayIt) {
  CM_SKIP_WITHOUT_DISPLAY();
  const EditorLayout l = Measure();
  fs::path dir = fs::temp_directory_path() / ("carvemoor-editor-e2e-" + std::to_string(getpid()));
  fs::create_directories(dir / "data");
  fs::path log = dir / "game.log";

  std::string dataDir = (dir / "data").string();
  window::GameProcess game({"--window", "540x960", "--data-dir", dataDir}, log);
  ASSERT_TRUE(game.started());
  std::string win = window::GameProcess::FindWindow("Carvemoor");
  ASSERT_FALSE(win.empty()) << "no game window appeared; log:\n" << ReadFile(log);
  Sleep(1.0);  // the level map is up

  auto click = [&](Vector2 p) { ClickIn(win, p); };
  click(l.gear);
  click(l.edit);
  for (Vector2 cell : {l.cell225, l.cell214, l.cell203}) {
    click(cell);
    click(l.straight);
    if (cell.y == l.cell214.y) click(l.gate);
    click(l.ok);
  }
  click(l.save);
  click(l.copy);
  std::string clipboard = Shell("xclip -selection clipboard -o 2>/dev/null");
  click(l.toggle);
  Sleep(0.5);
  click(l.play);
  Sleep(1.5);

  int status = game.Stop();
  std::string text = ReadFile(log);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << text;
  EXPECT_EQ(ReadFile(dir / "data" / "LevelData.txt"), Line({{225, "V_"}, {214, "V_GateSquare"}, {203, "V_"}}))
      << text;
  EXPECT_EQ(clipboard, Line({{225, "V_"}, {214, "V_GateSquare"}, {203, "V_"}})) << "COPY puts the file on the clipboard";
  EXPECT_NE(text.find("save path: " + (dir / "data" / "LevelData.txt").string()), std::string::npos) << text;
  EXPECT_NE(text.find("level table source: the level table file"), std::string::npos) << text;
  EXPECT_NE(text.find("play-test level 1: 3 elements, 1 gates"), std::string::npos) << text;
  EXPECT_EQ(text.find("\nerror: "), std::string::npos) << text;
  fs::remove_all(dir);
}

// Escape and the unsaved-changes question with real keys and clicks: Escape closes the palette,
// then asks before closing the editor; STAY keeps it open, SAVE saves and closes; only Escape at
// the menu quits the game.
TEST(EditorWindow, EscapeStepsBackAndAsksBeforeDroppingWork) {
  CM_SKIP_WITHOUT_DISPLAY();
  const EditorLayout l = Measure();
  fs::path dir = fs::temp_directory_path() / ("carvemoor-editor-escape-" + std::to_string(getpid()));
  fs::create_directories(dir / "data");
  const std::string original = Line({{225, "V_"}});
  std::ofstream(dir / "data" / "LevelData.txt", std::ios::binary) << original;
  fs::path log = dir / "game.log";
  window::GameProcess game({"--window", "540x960", "--data-dir", (dir / "data").string()}, log);
  ASSERT_TRUE(game.started());
  std::string win = window::GameProcess::FindWindow("Carvemoor");
  ASSERT_FALSE(win.empty()) << "no game window appeared; log:\n" << ReadFile(log);
  Sleep(1.0);
  auto click = [&](Vector2 p) { ClickIn(win, p); };
  auto escape = [&] {
    Shell("xdotool key --window " + win + " Escape");
    Sleep(0.35);
  };
  const std::string asked = "has unsaved changes before closing the editor";
  click(l.gear);
  click(l.edit);
  click(l.cell214);
  click(l.straight);  // the palette stays open on the cell
  escape();           // closes the palette
  EXPECT_EQ(Count(ReadFile(log), asked), 0) << ReadFile(log);
  escape();  // asks
  EXPECT_EQ(Count(ReadFile(log), asked), 1) << ReadFile(log);
  click(l.questionStay);
  escape();  // asks again: the editor stayed open
  EXPECT_EQ(Count(ReadFile(log), asked), 2) << ReadFile(log);
  EXPECT_EQ(ReadFile(dir / "data" / "LevelData.txt"), original) << "nothing saved before the answer";
  click(l.questionSave);
  EXPECT_EQ(ReadFile(dir / "data" / "LevelData.txt"), Line({{225, "V_"}, {214, "V_"}}));
  std::string before = ReadFile(log);
  EXPECT_EQ(before.find("quitting"), std::string::npos) << "the game quit under the editor:\n" << before;
  escape();  // the editor is closed: Escape at the menu quits
  const int code = game.Wait(6);
  std::string text = ReadFile(log);
  EXPECT_EQ(code, 0) << text;
  EXPECT_NE(text.find("Escape at the menu, quitting"), std::string::npos) << text;
  EXPECT_EQ(ReadFile(dir / "data" / "LevelData.txt.bak"), original);
  fs::remove_all(dir);
}

// The round trip with real clicks: a level built, played, failed (nobody cuts), and "back to
// editor" opens the editor on it again; Escape then closes the editor and a second one quits.
TEST(EditorWindow, PlayFailAndComeBackToTheEditor) {
  CM_SKIP_WITHOUT_DISPLAY();
  const EditorLayout l = Measure();
  fs::path dir = fs::temp_directory_path() / ("carvemoor-editor-trip-" + std::to_string(getpid()));
  fs::create_directories(dir / "data");
  const std::string level = Line({{225, "V_"}, {214, "V_GateSquare"}, {203, "V_"}});
  std::ofstream(dir / "data" / "LevelData.txt", std::ios::binary) << level + "\n" + level;
  fs::path log = dir / "game.log";
  window::GameProcess game({"--window", "540x960", "--data-dir", (dir / "data").string()}, log);
  ASSERT_TRUE(game.started());
  std::string win = window::GameProcess::FindWindow("Carvemoor");
  ASSERT_FALSE(win.empty()) << "no game window appeared; log:\n" << ReadFile(log);
  Sleep(1.0);
  auto click = [&](Vector2 p) { ClickIn(win, p); };
  click(l.gear);
  click(l.edit);
  click(l.plus);  // the second level: the last of the table
  click(l.play);
  for (int i = 0; i < 100 && ReadFile(log).find("Level Failed") == std::string::npos; ++i) Sleep(0.1);
  ASSERT_NE(ReadFile(log).find("Level Failed"), std::string::npos) << ReadFile(log);
  Sleep(0.5);
  click(l.backFromCollision);
  Sleep(0.5);
  std::string text = ReadFile(log);
  EXPECT_NE(text.find("editor: back from the play-test of level 2"), std::string::npos) << text;
  Shell("xdotool key --window " + win + " Escape");
  Sleep(0.35);
  EXPECT_EQ(ReadFile(log).find("quitting"), std::string::npos) << "the first Escape closes the editor";
  Shell("xdotool key --window " + win + " Escape");
  EXPECT_EQ(game.Wait(6), 0) << ReadFile(log);
  fs::remove_all(dir);
}

// A level shared through the system clipboard with real clicks and keys: COPY LEVEL on the first
// level puts its code on the X clipboard (read back with xclip, the same code as the level-code
// command prints), and PASTE CODE with Ctrl+V on a new level lays it there; SAVE writes it.
TEST(EditorWindow, CopyLevelAndPasteItThroughTheClipboard) {
  CM_SKIP_WITHOUT_DISPLAY();
  const EditorLayout l = Measure();
  fs::path dir = fs::temp_directory_path() / ("carvemoor-editor-share-" + std::to_string(getpid()));
  fs::create_directories(dir / "data");
  const std::string level = Line({{225, "V_"}, {214, "V_GateSquare"}, {203, "TR_"}, {204, "H_"}});
  std::ofstream(dir / "data" / "LevelData.txt", std::ios::binary) << level;
  const std::string expected = Shell(std::string(CARVEMOOR_BINARY) + " level-code " + (dir / "data" / "LevelData.txt").string() + " 1");
  ASSERT_EQ(expected.rfind("cm1", 0), 0u) << expected;
  fs::path log = dir / "game.log";
  window::GameProcess game({"--window", "540x960", "--data-dir", (dir / "data").string()}, log);
  ASSERT_TRUE(game.started());
  std::string win = window::GameProcess::FindWindow("Carvemoor");
  ASSERT_FALSE(win.empty()) << "no game window appeared; log:\n" << ReadFile(log);
  Sleep(1.0);
  auto click = [&](Vector2 p) { ClickIn(win, p); };
  click(l.gear);
  click(l.edit);
  click(l.copyCode);
  std::string code = Shell("xclip -selection clipboard -o 2>/dev/null");
  EXPECT_EQ(code + "\n", expected) << ReadFile(log);
  click(l.plus);  // the last level: a new empty one after it
  click(l.paste);
  // Ctrl held across frames, as a hand holds it (a chord within one frame reads no Ctrl).
  Shell("xdotool keydown --window " + win + " ctrl");
  Sleep(0.2);
  Shell("xdotool key --window " + win + " v");
  Sleep(0.2);
  Shell("xdotool keyup --window " + win + " ctrl");
  Sleep(0.5);
  EXPECT_NE(ReadFile(log).find("editor: level 2 now holds the pasted level"), std::string::npos) << ReadFile(log);
  click(l.save);
  EXPECT_EQ(ReadFile(dir / "data" / "LevelData.txt"), level + "\n" + level) << ReadFile(log);
  const int status = game.Stop();
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << ReadFile(log);
  fs::remove_all(dir);
}
