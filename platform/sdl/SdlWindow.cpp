/*
 * Opens one SDL window with a GL context and turns SDL's events into queued engine input. Open
 * must succeed before frames are drawn; it picks the context version, fits the window to the
 * desktop and records the first sizes and clock reading. After that PumpEvents is the hub: it sets
 * the quit and minimised flags that WaitWhileMinimized polls, and refreshes the window and
 * drawable sizes that pointer positions are scaled by. Tick measures the time between frames from
 * the performance counter.
 */
#include "platform/sdl/SdlWindow.h"

#include <epoxy/gl.h>
#include <SDL.h>

#include <algorithm>

#include "platform/core/Clipboard.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/core/Vibration.h"
#include "platform/sdl/SdlClipboard.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The device's buzz, where the browser offers one (phones; not desktop browsers).
EM_JS(void, cm_browser_vibrate, (int ms), {
  if (navigator.vibrate) navigator.vibrate(ms);
});
#endif

namespace cm {

namespace {
// The keys the game reads only for testing (speed-up, messages, screenshots and the like).
bool IsDebugKey(Key k) {
  switch (k) {
    case Key::Space: case Key::Q: case Key::X: case Key::D: case Key::M: case Key::O: case Key::S: case Key::T:
    case Key::KeypadPlus: case Key::KeypadMinus:
      return true;
    default:
      return false;
  }
}
}  // namespace

namespace {
// Shrinks w x h, keeping its shape, until it fits inside maxW x maxH.
void FitInside(int maxW, int maxH, int& w, int& h) {
  // A limit of zero or less leaves the size alone, and a size that already fits is never enlarged.
  if (maxW <= 0 || maxH <= 0 || (w <= maxW && h <= maxH)) return;
  // The tighter side decides: 540 x 960 inside 1920 x 900 gives k = 0.9375, hence 506 x 900 after
  // truncation.
  const double k = std::min(static_cast<double>(maxW) / w, static_cast<double>(maxH) / h);
  w = std::max(1, static_cast<int>(w * k));
  h = std::max(1, static_cast<int>(h * k));
}

// Letters and digits are mapped by offset, so Key must keep A to Z and Alpha0 to Alpha9
// consecutive and in order. Keys not listed give Key::None, which PumpEvents drops.
Key MapKey(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_KP_PLUS: return Key::KeypadPlus;
    case SDLK_KP_MINUS: return Key::KeypadMinus;
    case SDLK_PLUS: return Key::Plus;
    case SDLK_MINUS: return Key::Minus;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_RCTRL: return Key::RightControl;
    case SDLK_LSHIFT: return Key::LeftShift;
    case SDLK_RSHIFT: return Key::RightShift;
    default: return Key::None;
  }
}

// Gives the engine's button number, or -1 for a button that PumpEvents is to ignore.
int MapButton(uint8_t b) {
  switch (b) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}
}  // namespace

// The context goes before the window it was made for, and the video subsystem goes last.
SdlWindow::~SdlWindow() {
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (window_ || context_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const WindowOptions& o, std::string& error) {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");  // first touch drives the primary pointer
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  // A swap never hands control back to the page: only the autopilot's frames do that, in the
  // browser build's one call chain made able to pause (see Autopilot::Options::yieldToPage).
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start video: ") + SDL_GetError();
    return false;
  }
#ifdef __EMSCRIPTEN__
  Vibration::device = [](int ms) { cm_browser_vibrate(ms); };
  // WebGL 2 is OpenGL ES 3.0.
  const char* const kContextName = "WebGL 2 (OpenGL ES 3.0)";
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  // No multisampled canvas: a phone's fill rate goes to the scene's resolution instead (the
  // renderer scales it to the frame time), and at a phone's pixel ratio edges stay fine.
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
#else
  const char* const kContextName = "OpenGL 3.3";
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
  // GL attributes, here and in the branches above, must be set before SDL_CreateWindow, which
  // chooses the pixel format from them.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Desktop fullscreen keeps the current display mode, so the requested width and height do not
  // change the resolution.
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A window larger than the desktop is shrunk to fit, keeping its shape. (The page sizes the
  // browser's canvas.)
  SDL_Rect desk{0, 0, 0, 0};
#ifdef __EMSCRIPTEN__
  const bool knowDesk = false;
#else
  // When this is false, desk stays unused for fitting and the window is asked for at exactly the
  // requested size.
  const bool knowDesk = !o.fullscreen && SDL_GetDisplayUsableBounds(0, &desk) == 0 && desk.w > 0 && desk.h > 0;
#endif
  int w = o.width, h = o.height;
  if (knowDesk) FitInside(desk.w, desk.h, w, h);
  window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return false;
  }
  // The frame the window manager adds must fit as well.
  int top = 0, left = 0, bottom = 0, right = 0;
  // Border sizes can be read only once the window exists, hence a second fit after creation.
  if (knowDesk && SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 && (top + bottom + left + right) > 0) {
    // Starts again from the requested size, not the already shrunk one, so truncation is applied
    // once and the shape stays closer.
    int fw = o.width, fh = o.height;
    FitInside(desk.w - left - right, desk.h - top - bottom, fw, fh);
    if (fw < w || fh < h) {
      w = fw;
      h = fh;
      SDL_SetWindowSize(window_, w, h);
    }
  }
  const bool shrunk = w != o.width || h != o.height;
  // Centred in the usable area (which a desktop's panels may move off the screen's centre).
  if (shrunk)
    SDL_SetWindowPosition(window_, desk.x + left + std::max(0, (desk.w - left - right - w) / 2),
                          desk.y + top + std::max(0, (desk.h - top - bottom - h) / 2));
  context_ = SDL_GL_CreateContext(window_);
  // On failure the window stays in window_, and the destructor releases it.
  if (!context_) {
    error = std::string("cannot create an ") + kContextName + " context: " + SDL_GetError();
    return false;
  }
  // The swap interval and the glGetString calls below act on the current context, so this comes
  // first.
  SDL_GL_MakeCurrent(window_, context_);
  SDL_GL_SetSwapInterval(o.vsync ? 1 : 0);
  debugKeys_ = o.debugKeys;
  Log::Info(std::string("window: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", OpenGL " +
            reinterpret_cast<const char*>(glGetString(GL_VERSION)));
  Clipboard::Install(std::make_unique<SdlClipboard>());
  // Gives Screen its size before any event arrives; the log line below also reads the drawable
  // size set here.
  UpdateSize();
  if (shrunk)
    Log::Info("window: " + std::to_string(o.width) + "x" + std::to_string(o.height) + " does not fit the desktop (" +
              std::to_string(desk.w) + "x" + std::to_string(desk.h) + " usable); opened at " + std::to_string(w) + "x" +
              std::to_string(h) + ", the same shape, drawing " + std::to_string(drawableW_) + "x" +
              std::to_string(drawableH_) + " pixels");
  // Taken last, so the first Tick() does not count the time spent opening the window.
  lastTicks_ = SDL_GetPerformanceCounter();
  return true;
}

void SdlWindow::UpdateSize() {
  SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
  SDL_GetWindowSize(window_, &windowW_, &windowH_);
  // A drawable of zero size is not passed on, so Screen keeps its last usable size.
  if (drawableW_ > 0 && drawableH_ > 0) Screen::SetSize(drawableW_, drawableH_);
}

void SdlWindow::PumpEvents() {
  // Mouse coordinates come in window points; scale to drawable pixels on high-DPI screens.
  auto toPixels = [this](int x, int y) {
    // With a 540 x 960 window and a 1080 x 1920 drawable both scales are 2, and y = 959 becomes
    // 1920 - 1919 + 0.5 = 1.5, near the bottom. An unknown window size falls back to a scale of 1.
    float sx = windowW_ > 0 ? static_cast<float>(drawableW_) / windowW_ : 1.0f;
    float sy = windowH_ > 0 ? static_cast<float>(drawableH_) / windowH_ : 1.0f;
    return Vector2(x * sx, static_cast<float>(drawableH_) - (y + 0.5f) * sy + 0.5f);
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_WINDOWEVENT:
        // Set before the callback below runs, so onOutOfSight already sees minimized() as true.
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimized_ = true;
        // Losing focus and being minimised are separate events, so one user action can call
        // onOutOfSight more than once; the handler must bear repeats.
        if ((e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
             e.window.event == SDL_WINDOWEVENT_HIDDEN) &&
            onOutOfSight)
          onOutOfSight();
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
            e.window.event == SDL_WINDOWEVENT_MAXIMIZED)
          minimized_ = false;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) UpdateSize();
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) Input::QueuePointerLeave();
        break;
      case SDL_MOUSEMOTION:
        // SDL marks mouse events it makes from touches with this id, which is how the queue learns
        // finger from mouse.
        Input::QueuePointerMove(toPixels(e.motion.x, e.motion.y), e.motion.which == SDL_TOUCH_MOUSEID);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: {
        int b = MapButton(e.button.button);
        // Leaves before onPress, so an unmapped button does not count as a press.
        if (b < 0) break;
        Vector2 p = toPixels(e.button.x, e.button.y);
        const bool touch = e.button.which == SDL_TOUCH_MOUSEID;
        if (e.type == SDL_MOUSEBUTTONDOWN) {
          if (onPress) onPress();
          Input::QueuePointerDown(p, b, touch);
        } else {
          Input::QueuePointerUp(p, b, touch);
        }
        break;
      }
      case SDL_MOUSEWHEEL:
        Input::QueueWheel({static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)});
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key queues one down and one up. Repeated characters
        // still arrive as text input.
        if (e.key.repeat) break;
        // Runs before the key is mapped or filtered, so even a key the game ignores counts as a
        // press.
        if (e.type == SDL_KEYDOWN && onPress) onPress();
        Key k = MapKey(e.key.keysym.sym);
        // Filters releases as well as presses, so no lone key-up is queued. Typed text takes the
        // SDL_TEXTINPUT path and is not filtered.
        if (k == Key::None || (!debugKeys_ && IsDebugKey(k))) break;
        Input::QueueKey(k, e.type == SDL_KEYDOWN);
        break;
      }
      case SDL_TEXTINPUT:
        Input::QueueText(e.text.text);
        break;
      default:
        break;
    }
  }
}

void SdlWindow::SwapBuffers() { SDL_GL_SwapWindow(window_); }

// PumpEvents must run inside the loop, since it alone clears minimized_ or sets quit_. The sleep
// means a restore is noticed up to about 50 ms late, and the whole wait shows up in the next
// Tick().
void SdlWindow::WaitWhileMinimized() {
  while (minimized_ && !quit_) {
    SDL_Delay(50);
    PumpEvents();
  }
}

void SdlWindow::StartTextInput() { SDL_StartTextInput(); }

// Each call moves the starting point, so a second caller would shorten the first one's next
// interval. A difference of 16,000,000 at a frequency of 1,000,000,000 gives 0.016 s.
double SdlWindow::Tick() {
  unsigned long long now = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(now - lastTicks_) / static_cast<double>(SDL_GetPerformanceFrequency());
  lastTicks_ = now;
  return dt;
}

}  // namespace cm

namespace cm {

int SdlWindow::refreshRate() const {
  SDL_DisplayMode mode;
  // Display 0 stands in when there is no window yet or SDL cannot tell which display holds it.
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

// SDL's desktop fullscreen flag includes the SDL_WINDOW_FULLSCREEN bit, so this test also sees the
// mode SetFullscreen uses.
bool SdlWindow::fullscreen() const { return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void SdlWindow::SetFullscreen(bool on) {
  if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool SdlWindow::DisplayMissing() {
  // The driver is null until video has started, so before Open this normally reports a missing
  // display.
  const char* driver = SDL_GetCurrentVideoDriver();
  return !driver || std::string(driver) == "offscreen" || std::string(driver) == "dummy";
}

}  // namespace cm
