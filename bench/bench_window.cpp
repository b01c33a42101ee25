// Frames of the first built-in level in a real window (540 x 960, vsync off), under whatever GL
// the machine has (Mesa's software renderer under Xvfb here). Real time per frame gives the frame
// rate; CPU time is the main thread's own (the game, the renderer's calls and the driver's
// submission; llvmpipe rasterises on its own threads).
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>

#include <cstdlib>

#include "app/GameApp.h"
#include "game/GameController.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

using namespace cm;

namespace {
void BM_WindowFrameFirstLevel(benchmark::State& state) {
  Log::SetEchoLevel(LogLevel::Error);
  SdlWindow window;
  WindowOptions wo;
  wo.vsync = false;
  std::string error;
  if (!window.Open(wo, error)) {
    state.SkipWithError(("no window: " + error).c_str());
    return;
  }
  GlRenderer renderer;
  if (!renderer.Init(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Engine engine;
  GameApp game(engine);
  engine.AddSystem(&renderer);
  const float dt = 1.0f / 60;
  for (int i = 0; i < 30; ++i) engine.Frame(dt);  // level 0 built, menu up
  if (GameController::gc) GameController::gc->JustPlay();
  int frames = 0;
  for (auto _ : state) {
    window.PumpEvents();
    engine.Frame(dt);
    window.SwapBuffers();
    glFinish();  // count the drawing in the frame it belongs to
    ++frames;
  }
  state.counters["triangles"] = renderer.trianglesLastFrame();
  engine.RemoveSystem(&renderer);
}
BENCHMARK(BM_WindowFrameFirstLevel)->Unit(benchmark::kMillisecond)->Iterations(300);
}  // namespace
