// The editor's steps a designer waits on: showing a level of the built-in table on the grid (the
// frame that empties the grid is counted too, since destroying is deferred to its end), building
// the grid's level line, and a whole save (line, table text, .bak, atomic replace).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "app/GameApp.h"
#include "editor/EditorController.h"
#include "game/Vars.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Storage.h"

using namespace cm;
namespace fs = std::filesystem;

namespace {
struct EditorBench {
  fs::path dir;
  Engine engine;
  std::unique_ptr<GameApp> app;
  EditorController* ed = nullptr;
  EditorBench() {
    Log::SetEcho(false);
    char tmpl[] = "/tmp/carvemoor-bench-editor-XXXXXX";
    dir = mkdtemp(tmpl);
    Storage::SetDataPath(dir.string());
    Storage::WriteAllText((dir / "LevelData.txt").string(), *Resources::LoadText("Editor/LevelPath"));
    app = std::make_unique<GameApp>(engine);
    ed = app->editor().editor;
    for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 60);
    ed->LoadCustomData();
  }
  ~EditorBench() {
    app.reset();
    Storage::ResetDataPath();
    fs::remove_all(dir);
  }
};
}  // namespace

static void BM_ShowLevel(benchmark::State& state) {
  EditorBench b;
  int level = 0;
  for (auto _ : state) {
    b.ed->SetBtnForCLevel(level);
    b.engine.Frame(1.0f / 60);
    level = (level + 1) % 24;
  }
}
BENCHMARK(BM_ShowLevel)->Unit(benchmark::kMicrosecond);

static void BM_GridLine(benchmark::State& state) {
  EditorBench b;
  b.ed->SetBtnForCLevel(20);
  for (auto _ : state) benchmark::DoNotOptimize(b.ed->GridLine());
}
BENCHMARK(BM_GridLine)->Unit(benchmark::kMicrosecond);

static void BM_Save(benchmark::State& state) {
  EditorBench b;
  b.ed->SetBtnForCLevel(20);
  Vars::currentLevel = 20;
  for (auto _ : state) benchmark::DoNotOptimize(b.ed->SaveMap());
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);
