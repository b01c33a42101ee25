#include "app/WindowRun.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// A named moment of the start-up on the page's timeline (web-measure reads them).
EM_JS(void, cm_page_mark, (const char* name), { performance.mark(UTF8ToString(name)); });
#endif

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "app/GameEvents.h"
#include "app/Report.h"
#include "app/ViewerApp.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Storage.h"
#include "platform/gl/GlRenderer.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/PictureBook.h"
#include "platform/render/RenderScale.h"
#include "platform/render/Texture.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/services/LocalAdService.h"
#include "ui/RunPause.h"
#include "ui/UIController.h"

namespace cm {

namespace {
#ifdef __EMSCRIPTEN__
constexpr bool kInBrowser = true;
void Mark(const char* name) { cm_page_mark(name); }
#else
constexpr bool kInBrowser = false;
void Mark(const char*) {}
#endif

// Runs last in the render phase: shows the frame, takes the screenshot, reads the next events.
class WindowPresenter : public EngineSystem {
 public:
  WindowPresenter(Engine& engine, SdlWindow& window, GlRenderer& renderer, const Options& o)
      : engine_(engine), window_(window), renderer_(renderer), o_(o) {}

  void Render() override {
    ++frames_;
    if (ShotDue()) {
      auto tex = renderer_.ReadScreen();
      std::string err;
      if (Storage::WriteAllBytes(o_.screenshotPath, ImageConversion::EncodeToPNG(*tex), &err)) {
        Log::Info("carvemoor: screenshot written to " + o_.screenshotPath);
      } else {
        Log::Error("carvemoor: screenshot: " + err);
        failed_ = true;
      }
      shot_ = true;
      Finish();
      return;
    }
    window_.SwapBuffers();
    // Escape first leaves fullscreen; from the menu (the start button up) it quits.
    if (Input::KeyPressed(Key::Escape)) {
      if (window_.fullscreen()) {
        window_.SetFullscreen(false);
      } else if (AtMenu()) {
        Log::Info("carvemoor: Escape at the menu, quitting");
        Finish();
        return;
      }
    }
    window_.PumpEvents();
    // Minimised: wait here, so neither time nor frames move on. (A hidden page gets no frames.)
    if (!kInBrowser) window_.WaitWhileMinimized();
    if (window_.quitRequested() || (o_.frames >= 0 && frames_ >= o_.frames)) Finish();
  }

  bool failed() const { return failed_; }
  /// --screenshot-on: its event was seen (the shot may still be frames away).
  bool eventSeen() const { return shotAt_ >= 0; }
  /// The run ended on its --screenshot-after frame.
  bool shot() const { return shot_; }

 private:
  bool ShotDue() {
    if (o_.screenshotAfter >= 0) return frames_ >= std::max(1, o_.screenshotAfter);
    if (o_.screenshotOn.empty()) return false;
    if (shotAt_ < 0)
      for (const std::string& e : events_.Poll()) {
        Log::Info("carvemoor: event " + e + " at frame " + std::to_string(frames_));
        if (e == o_.screenshotOn && ++seen_ == o_.screenshotOnCount) {
          shotAt_ = frames_ + o_.screenshotOnDelay;
          Log::Info("carvemoor: " + e + " at frame " + std::to_string(frames_) + ", screenshot at frame " +
                    std::to_string(shotAt_));
        }
      }
    return shotAt_ >= 0 && frames_ >= shotAt_;
  }
  static bool AtMenu() {
    UIController* ui = UIController::uic;
    return !ui || !ui->btn_start || ui->btn_start->isShownInTree();
  }
  // The autopilot stops at its next step once the engine is asked to quit.
  void Finish() { engine_.Quit(); }

  Engine& engine_;
  SdlWindow& window_;
  GlRenderer& renderer_;
  const Options& o_;
  int frames_ = 0;
  GameEvents events_;
  int seen_ = 0;
  int shotAt_ = -1;
  bool failed_ = false;
  bool shot_ = false;
};

// Everything a windowed run holds, on the heap: in the browser the page's main loop goes on
// after RunWindowed has returned.
struct WindowGame {
  WindowGame(Engine& e, const Options& opts) : engine(e), o(opts) {}
  ~WindowGame() {
    if (presenter) engine.RemoveSystem(presenter.get());
    engine.RemoveSystem(&renderer);
  }

  bool Open() {
#ifdef CARVEMOOR_PICTURE_BOOK
    // The interface's pictures and font atlases, drawn at build time; without the book they are
    // drawn here, only slower.
    std::string bookError;
    if (!PictureBook::Load(CARVEMOOR_PICTURE_BOOK, &bookError)) Log::Warning("carvemoor: " + bookError);
#endif
    WindowOptions wo;
    wo.width = o.windowWidth;
    wo.height = o.windowHeight;
    wo.fullscreen = o.fullscreen;
    if (o.viewer) wo.title = "Carvemoor viewer";
    // A screenshot or a measured run must not wait for the display.
    wo.vsync = !o.takesShot() && !o.noVsync;
#ifdef NDEBUG
    wo.debugKeys = o.debugKeys || o.viewer;  // the viewer's own keys are its controls
#endif
    std::string error;
    if (!window.Open(wo, error)) {
      Log::Error("carvemoor: " + error);
      return false;
    }
    Mark("carvemoor: window");
    // Without a display SDL draws offscreen: fine for a screenshot, an invisible game otherwise.
    if (SdlWindow::DisplayMissing() && !o.takesShot()) {
      std::fprintf(stderr,
                   "carvemoor: no display found; play in a desktop session, or watch the autopilot with "
                   "carvemoor --headless --autoplay\n");
      return false;
    }
    if (!renderer.Init(error)) {
      Log::Error("carvemoor: " + error);
      return false;
    }
    Mark("carvemoor: renderer");
    // In the browser the sound device opens at the first press: the page may not start sound
    // before a gesture anyway, and opening it was a tenth of a second of the start-up. The
    // autopilot gets no press, and a press's own sound follows its press.
    if (kInBrowser && !o.autoplay)
      window.onPress = [this] {
        if (!audio) audio = std::make_unique<SdlAudio>();
      };
    else
      audio = std::make_unique<SdlAudio>();  // silent, with one log line, when there is no sound device
    window.StartTextInput();
    if (o.viewer)
      viewer = std::make_unique<ViewerApp>(engine, o.viewerFile);
    else {
      game = std::make_unique<GameApp>(engine, o.ProgressFile());
      game->ads().videoSeconds = 3;  // long enough to read its countdown and find its close button
      // A player who looks away finds the run waiting. The autopilot and a screenshot run play on:
      // nobody would tap to resume.
      if (!o.autoplay && !o.takesShot()) window.onOutOfSight = [] { RunPause::Pause(); };
    }
    Mark("carvemoor: game");
#ifdef CARVEMOOR_PICTURE_BOOK
    Log::Info("carvemoor: picture book: " + std::to_string(PictureBook::found()) + " pictures read, " +
              std::to_string(PictureBook::missed()) + " drawn");
#endif
    presenter = std::make_unique<WindowPresenter>(engine, window, renderer, o);
    engine.AddSystem(&renderer);
    engine.AddSystem(presenter.get());
    return true;
  }

  /// Frames until quit, at most one per refresh of the display (swaps that do not wait for it
  /// would spin every core) unless the run measures or takes a screenshot.
  int Loop() {
    const bool capped = !o.takesShot() && !o.noVsync;
    const double period = 1.0 / window.refreshRate();
    double dt = 0;
    int frames = 0;
    const auto begin = std::chrono::steady_clock::now();
    while (!engine.quitRequested()) {
      dt += window.Tick();
      if (capped && dt < period) {
        std::this_thread::sleep_for(std::chrono::duration<double>(std::max(0.001, period - dt)));
        continue;
      }
      engine.Frame(o.takesShot() ? o.fixedDt : static_cast<float>(std::clamp(dt, 0.0, 0.1)));
      dt = 0;
      ++frames;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    Log::Info("window: " + std::to_string(frames) + " frames in " + std::to_string(seconds) + " s");
    if (!o.screenshotOn.empty() && !presenter->shot()) {
      Log::Error("carvemoor: --screenshot-on: the run ended before its " + o.screenshotOn + "; no screenshot");
      return 1;
    }
    return presenter->failed() ? 1 : 0;
  }

  /// One frame of real time; fixed steps make screenshots repeatable.
  void Frame() {
    double dt = window.Tick();
    if (kInBrowser && !o.takesShot()) AdaptScale(dt);
    engine.Frame(o.takesShot() ? o.fixedDt : static_cast<float>(std::clamp(dt, 0.0, 0.1)));
  }

  /// In the browser the scene's resolution follows the frame time: a phone's fill rate, not the
  /// game's own work, is what a frame costs there.
  void AdaptScale(double dt) {
    scale.Observe(dt);
    const int w = Screen::width(), h = Screen::height();
    const float s = scale.Scale(w, h);
    if (s == renderer.sceneScale()) return;
    renderer.setSceneScale(s);
    char text[160];
    std::snprintf(text, sizeof text, "render scale: %.2f (%dx%d of %dx%d; ", renderer.sceneScale(),
                  static_cast<int>(std::lround(w * renderer.sceneScale())), static_cast<int>(std::lround(h * renderer.sceneScale())),
                  w, h);
    const size_t used = std::strlen(text);
    if (scale.lastMedianMs() > 0)
      std::snprintf(text + used, sizeof text - used, "frames %.1f ms)", scale.lastMedianMs());
    else
      std::snprintf(text + used, sizeof text - used, "the cap)");
    Log::Info(text);
  }

  /// The autopilot plays; the report goes to the log (and to --report FILE when given).
  int Autoplay() {
    Autopilot::Options ao;
    ao.dt = o.fixedDt;
    if (o.autoplayMiss) ao.uncarvedGateChance = 1;
    ao.readSeconds = 1;  // whoever watches the window sees the lesson, the crash and the result
    ao.yieldToPage = kInBrowser;  // the autopilot drives its own frames: each one gives the page its turn
    Autopilot pilot(engine, game->scene(), ao);
    nlohmann::json report;
    int code = game->Autoplay(pilot, o.levels, o.reportPath, &report);
    Log::Info("carvemoor: report " + report.dump());
    // A screenshot mid-play is the run's purpose: its outcome decides, unless the report failed.
    if (presenter->shot() && code != 2) code = presenter->failed() ? 1 : 0;
    if (!o.screenshotOn.empty() && !presenter->shot()) {
      Log::Error("carvemoor: --screenshot-on: the run ended before " + std::string(presenter->eventSeen() ? "the frame of " : "") +
                 o.screenshotOn + (o.screenshotOnCount > 1 ? " number " + std::to_string(o.screenshotOnCount) : std::string()) +
                 "; no screenshot");
      code = 1;
    }
    return code;
  }

  Engine& engine;
  Options o;
  SdlWindow window;
  GlRenderer renderer;
  RenderScale scale;
  std::unique_ptr<SdlAudio> audio;
  std::unique_ptr<GameApp> game;
  std::unique_ptr<ViewerApp> viewer;
  std::unique_ptr<WindowPresenter> presenter;
};
}  // namespace

int RunWindowed(Engine& engine, const Options& o) {
  auto run = std::make_unique<WindowGame>(engine, o);
  if (!run->Open()) return 1;
  if (o.autoplay) return run->Autoplay();
  run->window.Tick();
#ifdef __EMSCRIPTEN__
  // The browser calls one frame per display refresh from here on; the run lives with the page.
  emscripten_set_main_loop_arg([](void* r) { static_cast<WindowGame*>(r)->Frame(); }, run.release(), 0, false);
  return 0;
#else
  return run->Loop();
#endif
}

}  // namespace cm
