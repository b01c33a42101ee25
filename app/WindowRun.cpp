#include "app/WindowRun.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "app/ViewerApp.h"
#include "game/Vars.h"
#include "platform/Engine.h"
#include "platform/ImageConversion.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "platform/Texture2D.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"

namespace cm {

namespace {
// Runs last in the render phase: shows the frame, takes the screenshot, reads the next events.
class WindowPresenter : public EngineSystem {
 public:
  WindowPresenter(Engine& engine, SdlWindow& window, GlRenderer& renderer, const Options& o)
      : engine_(engine), window_(window), renderer_(renderer), o_(o) {}

  void Render() override {
    ++frames_;
    if (o_.screenshotAfter >= 0 && frames_ >= std::max(1, o_.screenshotAfter)) {
      auto tex = renderer_.ReadScreen();
      std::string err;
      if (Storage::WriteAllBytes(o_.screenshotPath, ImageConversion::EncodeToPNG(*tex), &err)) {
        Log::Info("carvemoor: screenshot written to " + o_.screenshotPath);
      } else {
        Log::Error("carvemoor: screenshot: " + err);
        failed_ = true;
      }
      Finish();
      return;
    }
    window_.SwapBuffers();
    window_.PumpEvents();
    // Minimised: wait here, so neither time nor frames move on.
    while (window_.minimized() && !window_.quitRequested()) {
      SDL_Delay(50);
      window_.PumpEvents();
    }
    if (window_.quitRequested() || (o_.frames >= 0 && frames_ >= o_.frames)) Finish();
  }

  bool failed() const { return failed_; }

 private:
  void Finish() {
    engine_.Quit();
    // The autopilot drives frames itself and does not look at the quit request.
    if (o_.autoplay) std::exit(failed_ ? 1 : 0);
  }

  Engine& engine_;
  SdlWindow& window_;
  GlRenderer& renderer_;
  const Options& o_;
  int frames_ = 0;
  bool failed_ = false;
};
}  // namespace

int RunWindowed(Engine& engine, const Options& o) {
  SdlWindow window;
  WindowOptions wo;
  wo.width = o.windowWidth;
  wo.height = o.windowHeight;
  wo.fullscreen = o.fullscreen;
  if (o.viewer) wo.title = "Carvemoor viewer";
  // A screenshot or a measured run must not wait for the display.
  wo.vsync = o.screenshotAfter < 0 && !o.noVsync;
  std::string error;
  if (!window.Open(wo, error)) {
    Log::Error("carvemoor: " + error);
    return 1;
  }
  GlRenderer renderer;
  if (!renderer.Init(error)) {
    Log::Error("carvemoor: " + error);
    return 1;
  }
  SdlAudio audio;  // silent, with one log line, when there is no sound device
  SDL_StartTextInput();
  std::unique_ptr<GameApp> game;
  std::unique_ptr<ViewerApp> viewer;
  if (o.viewer)
    viewer = std::make_unique<ViewerApp>(engine, o.viewerFile);
  else
    game = std::make_unique<GameApp>(engine);
  WindowPresenter presenter(engine, window, renderer, o);
  engine.AddSystem(&renderer);
  engine.AddSystem(&presenter);
  if (o.autoplay) {
    Autopilot::Options ao;
    ao.dt = o.fixedDt;
    Autopilot pilot(engine, game->scene(), ao);
    pilot.Step();
    pilot.Play(o.levels >= 0 ? o.levels : std::max(1, Vars::MaxLevel));
  } else {
    // Fixed steps make screenshots repeatable; a person playing gets real time.
    window.Tick();
    while (!engine.quitRequested()) {
      double dt = window.Tick();
      engine.Frame(o.screenshotAfter >= 0 ? o.fixedDt : static_cast<float>(std::clamp(dt, 0.0, 0.1)));
    }
  }
  engine.RemoveSystem(&presenter);
  engine.RemoveSystem(&renderer);
  return presenter.failed() ? 1 : 0;
}

}  // namespace cm
