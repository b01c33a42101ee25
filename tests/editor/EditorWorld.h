// EditorWorld: the whole game built headless with its level editor, on a data folder of the
// test's own; clicks go through the pointer, the way a designer's mouse does.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/GameApp.h"
#include "editor/EditorController.h"
#include "editor/ElementControll.h"
#include "game/AddObjects.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Storage.h"
#include "platform/render/Sprite.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/InputField.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/Toggle.h"
#include "ui/SettingsPanel.h"

namespace cm::test {

namespace fs = std::filesystem;

struct EditorWorld {
  fs::path dir;
  Engine engine;
  std::unique_ptr<GameApp> app;
  EditorController* ed = nullptr;
  ElementControll* pal = nullptr;

  /// `fileText`: the level table file to start with (nothing: no file).
  explicit EditorWorld(std::optional<std::string> fileText = std::nullopt) {
    char tmpl[] = "/tmp/carvemoor-editor-XXXXXX";
    dir = mkdtemp(tmpl);
    Storage::SetDataPath(dir.string());
    if (fileText) Write(*fileText);
    app = std::make_unique<GameApp>(engine);
    ed = app->editor().editor;
    pal = app->editor().palette;
    Step(3);
  }
  ~EditorWorld() {
    app.reset();
    Storage::ResetDataPath();
    Storage::failStep = nullptr;
    fs::remove_all(dir);
  }

  static bool DataDirFixed() {
    const char* env = std::getenv("CARVEMOOR_DATA_DIR");
    return env && *env;
  }

  std::string path() const { return (dir / "LevelData.txt").string(); }
  void Write(const std::string& text) const { std::ofstream(path(), std::ios::binary) << text; }
  std::optional<std::string> Read(const std::string& file = "LevelData.txt") const {
    std::ifstream in(dir / file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.0f / 60.0f);
  }
  void ClickAt(Vector2 p) {
    Input::QueuePointerMove(p);
    Input::QueuePointerDown(p);
    Step();
    Input::QueuePointerUp(p);
    Step();
  }
  void Click(Pressable* s) { ClickAt(s->rectTransform()->screenRect().center()); }
  void Click(SceneObject* o) { ClickAt(LayoutRect::Of(o)->screenRect().center()); }

  /// The way a designer goes in: the gear on the level map, then the settings' LEVEL EDITOR.
  void Open() {
    Click(app->scene().menu.gear);
    Click(app->editor().editButton);
    ASSERT_TRUE(ed->sceneObject()->isShownInTree()) << "the settings' LEVEL EDITOR did not open the editor";
    ASSERT_FALSE(app->scene().menu.settings->panel->isShownInTree()) << "the settings stayed open over the editor";
  }
  Button* Entry(const std::string& name) const {
    for (auto& [n, b] : app->editor().elementEntries)
      if (n == name) return b;
    for (auto& [n, b] : app->editor().gateEntries)
      if (n == name) return b;
    ADD_FAILURE() << "no palette entry " << name;
    return nullptr;
  }
  /// A cell click, then a palette entry click (the palette then closes with OK).
  void Put(int cell, const std::string& entry) {
    Click(ed->Cell(cell));
    Click(Entry(entry));
    Click(app->editor().okButton);
  }

  std::string Cell(int i) const { return EditorController::CellText(ed->Cell(i)); }
  /// The gate label a cell shows (also on a cell without an element), or nothing.
  std::optional<std::string> GateOn(int i) const {
    SceneObject* d = ElementControll::Child(ed->Cell(i), "DescText");
    if (!d) return std::nullopt;
    return d->GetBehaviour<AddObjects>()->MyText->text;
  }
  std::string message() const { return ed->said(); }

  /// A level line of the editor's grid with `cells` set (index -> text), the rest "0".
  static std::string Line(std::initializer_list<std::pair<int, std::string>> cells, int count = 231) {
    std::vector<std::string> all(static_cast<size_t>(count), "0");
    for (auto& [i, t] : cells) all[static_cast<size_t>(i)] = t;
    std::string out;
    for (size_t i = 0; i < all.size(); ++i) out += (i ? "," : "") + all[i];
    return out;
  }
};

}  // namespace cm::test
