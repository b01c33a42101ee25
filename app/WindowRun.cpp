#include "app/WindowRun.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Engine.h"
#include "platform/ImageConversion.h"
#include "platform/Log.h"
#include "platform/Storage.h"
#include "platform/Texture2D.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"

namespace cm {

int RunWindowed(Engine& engine, const Options& o, const std::function<void()>& beforeFrame) {
  SdlWindow window;
  WindowOptions wo;
  wo.width = o.windowWidth;
  wo.height = o.windowHeight;
  wo.fullscreen = o.fullscreen;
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
  engine.AddSystem(&renderer);
  SdlAudio audio;  // silent, with one log line, when there is no sound device
  SDL_StartTextInput();
  // Fixed steps make screenshots and autoplay runs repeatable; a person playing gets real time.
  const bool fixedStep = o.screenshotAfter >= 0 || o.autoplay;
  int frames = 0;
  window.Tick();
  while (!window.quitRequested() && !engine.quitRequested()) {
    window.PumpEvents();
    if (window.minimized()) {
      SDL_Delay(50);
      window.Tick();
      continue;
    }
    double dt = window.Tick();
    float step = fixedStep ? o.fixedDt : static_cast<float>(std::clamp(dt, 0.0, 0.1));
    if (beforeFrame) beforeFrame();
    engine.Frame(step);
    ++frames;
    if (o.screenshotAfter >= 0 && frames >= std::max(1, o.screenshotAfter)) {
      auto tex = renderer.ReadScreen();
      std::string err;
      if (!Storage::WriteAllBytes(o.screenshotPath, ImageConversion::EncodeToPNG(*tex), &err)) {
        Log::Error("carvemoor: screenshot: " + err);
        engine.RemoveSystem(&renderer);
        return 1;
      }
      Log::Info("carvemoor: screenshot written to " + o.screenshotPath);
      break;
    }
    window.SwapBuffers();
    if (o.frames >= 0 && frames >= o.frames) break;
  }
  engine.RemoveSystem(&renderer);
  return 0;
}

}  // namespace cm
