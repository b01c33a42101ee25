// libFuzzer target: any bytes as the level table file the editor reads, in the real game scene
// with its editor, headless. The editor shows the file's current level on its grid and must
// neither crash nor let an error out to the engine; its own messages about the file are fine.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "editor/EditorController.h"
#include "fuzz/EngineCatchAborts.h"
#include "game/Vars.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Storage.h"

namespace {

struct Editor {
  std::string dir;
  cm::Engine engine;
  std::unique_ptr<cm::GameApp> app;
  Editor() {
    char tmpl[] = "/tmp/carvemoor-fuzz-editor-XXXXXX";
    dir = mkdtemp(tmpl);
    cm::Storage::SetDataPath(dir);
    cm::fuzz::AbortOnEngineCaughtErrors();
    app = std::make_unique<cm::GameApp>(engine);
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
  }
  ~Editor() { std::filesystem::remove_all(dir); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Editor editor;
  if (size > 65536) return 0;
  std::ofstream(editor.dir + "/LevelData.txt", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // The first byte picks the level the editor opens at, as a designer's level number would.
  cm::Vars::currentLevel = size > 0 ? data[0] % 8 : 0;
  cm::EditorController* ed = editor.app->editor().editor;
  ed->LoadCustomData();
  if (ed->GridLine().empty()) std::abort();
  editor.engine.Frame(1.0f / 60);
  return 0;
}
