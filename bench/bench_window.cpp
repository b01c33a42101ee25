// Frames of the first built-in level in a real window (vsync off), under whatever GL the machine
// has (Mesa's software renderer under Xvfb here), at the portrait reference size and at half of it.
//
// BM_WindowFrameFirstLevel: the level started and left to ride (no cuts), one frame per iteration.
// BM_WindowAutoplayFirstLevel: the autopilot plays level 0 to its result screen, every frame timed
// (cuts, falling pieces, notices and the result screen included); the medians are its counters.
//
// Real time per frame gives the frame rate; CPU time is the main thread's own (the game, the
// renderer's calls and the driver's submission). llvmpipe rasterises on threads of its own, so
// the frame rate can be below what the main thread's CPU time alone would allow.
//
// Run it under a screen large enough for the window (a smaller one shrinks it, see the counters
// width and height):
//   scripts/with-xvfb 1200x2000 build/test-release/bin/bench_window
#include <benchmark/benchmark.h>

#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "game/GameController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"

using namespace cm;

namespace {

double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec * 1e3 + t.tv_nsec * 1e-6;
}

double WallMs() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The value below which `q` of the samples lie (0.5: the median).
double Quantile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * v.size()));
  std::nth_element(v.begin(), v.begin() + k, v.end());
  return v[k];
}

// Last in the render phase: shows the frame, waits for the drawing to finish (so it counts in the
// frame it belongs to), reads the events, and records the frame's wall and main-thread CPU time.
class FramePresenter : public EngineSystem {
 public:
  explicit FramePresenter(SdlWindow& window) : window_(window) {}
  void Render() override {
    window_.SwapBuffers();
    glFinish();
    window_.PumpEvents();
    const double wall = WallMs(), cpu = ThreadCpuMs();
    if (lastWall_ > 0) {
      wallMs.push_back(wall - lastWall_);
      cpuMs.push_back(cpu - lastCpu_);
    }
    lastWall_ = wall;
    lastCpu_ = cpu;
  }
  void Restart() {
    wallMs.clear();
    cpuMs.clear();
    lastWall_ = 0;
  }
  std::vector<double> wallMs, cpuMs;

 private:
  SdlWindow& window_;
  double lastWall_ = 0, lastCpu_ = 0;
};

// The game in a window of the benchmark's size; skips the benchmark when no window opens.
struct WindowedGame {
  explicit WindowedGame(benchmark::State& state) {
    Log::SetEchoLevel(LogLevel::Error);
    WindowOptions wo;
    wo.width = static_cast<int>(state.range(0));
    wo.height = static_cast<int>(state.range(1));
    wo.vsync = false;
    std::string error;
    if (!window.Open(wo, error)) {
      state.SkipWithError(("no window: " + error).c_str());
      return;
    }
    if (!renderer.Init(error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    game = std::make_unique<GameApp>(engine);
    engine.AddSystem(&renderer);
    engine.AddSystem(&presenter);
    state.counters["width"] = window.drawableWidth();
    state.counters["height"] = window.drawableHeight();
    ok = true;
  }
  ~WindowedGame() {
    engine.RemoveSystem(&presenter);
    engine.RemoveSystem(&renderer);
  }
  void Report(benchmark::State& state) {
    const double wall = Quantile(presenter.wallMs, 0.5), cpu = Quantile(presenter.cpuMs, 0.5);
    state.counters["frames"] = static_cast<double>(presenter.wallMs.size());
    state.counters["frame_ms_median"] = wall;
    state.counters["frame_ms_p95"] = Quantile(presenter.wallMs, 0.95);
    state.counters["fps_median"] = wall > 0 ? 1000.0 / wall : 0;
    state.counters["cpu_ms_median"] = cpu;
    state.counters["cpu_ms_p95"] = Quantile(presenter.cpuMs, 0.95);
    state.counters["triangles"] = renderer.trianglesLastFrame();
  }

  SdlWindow window;
  GlRenderer renderer;
  Engine engine;
  FramePresenter presenter{window};
  std::unique_ptr<GameApp> game;
  bool ok = false;
};

void BM_WindowFrameFirstLevel(benchmark::State& state) {
  WindowedGame g(state);
  if (!g.ok) return;
  const float dt = 1.0f / 60;
  for (int i = 0; i < 30; ++i) g.engine.Frame(dt);  // level 0 built, menu up
  if (GameController::gc) GameController::gc->JustPlay();
  g.engine.Frame(dt);
  g.presenter.Restart();
  for (auto _ : state) g.engine.Frame(dt);
  g.Report(state);
}
BENCHMARK(BM_WindowFrameFirstLevel)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300);

void BM_WindowAutoplayFirstLevel(benchmark::State& state) {
  WindowedGame g(state);
  if (!g.ok) return;
  Autopilot pilot(g.engine, g.game->scene());
  for (auto _ : state) {
    g.presenter.Restart();
    Autopilot::LevelResult r = pilot.PlayLevel();
    if (!r.completed) state.SkipWithError("the autopilot did not complete level 0");
  }
  g.Report(state);
}
BENCHMARK(BM_WindowAutoplayFirstLevel)
    ->Args({1080, 1920})
    ->Args({540, 960})
    ->ArgNames({"w", "h"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
