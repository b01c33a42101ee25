// SdlWindow: the window (a canvas in the browser), its OpenGL 3.3 core context (OpenGL ES 3.0 /
// WebGL 2 in the browser) and its input events.
//
// Every SDL video and event call of the game is in this file pair. Events become engine input
// (platform/core/Input.h): the left mouse button or first touch is the primary pointer, positions are
// drawable pixels with the origin at the bottom left (SDL's is top left, so y is flipped).
#pragma once

#include <functional>
#include <string>

struct SDL_Window;

namespace cm {

struct WindowOptions {
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  /// Pass the game's testing keys (Space, Q, X, D, M, O, S, T, keypad plus and minus) on.
  bool debugKeys = true;
  bool vsync = true;
  std::string title = "Carvemoor";
};

class SdlWindow {
 public:
  SdlWindow() = default;
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  /// Opens the window and its GL context; false with `error` set when it cannot.
  bool Open(const WindowOptions& options, std::string& error);
  /// Moves pending events into the engine's input queue; keeps Screen's size current.
  void PumpEvents();
  void SwapBuffers();
  /// While the window is minimised (and no quit asked), sleeps and reads events.
  void WaitWhileMinimized();
  /// Starts text input events (typed characters reach Input's text queue).
  void StartTextInput();
  bool quitRequested() const { return quit_; }
  /// Called from PumpEvents when the window goes out of the player's sight or hands: focus lost,
  /// minimised or hidden (in the browser SDL reports a hidden tab as hidden). The game pauses here.
  std::function<void()> onOutOfSight;
  /// Called from PumpEvents on each press of a button, finger or key, before it is queued.
  std::function<void()> onPress;
  /// While minimised the game does not advance frames.
  bool minimized() const { return minimized_; }
  int drawableWidth() const { return drawableW_; }
  int drawableHeight() const { return drawableH_; }
  /// Seconds since the previous call (real time).
  double Tick();
  /// The display's refresh rate in Hz, 60 when the display does not say.
  int refreshRate() const;
  bool fullscreen() const;
  void SetFullscreen(bool on);
  /// True when SDL found no real display and draws offscreen (or nowhere).
  static bool DisplayMissing();

 private:
  void UpdateSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool quit_ = false;
  bool minimized_ = false;
  bool debugKeys_ = true;
  int drawableW_ = 0, drawableH_ = 0;
  int windowW_ = 0, windowH_ = 0;
  unsigned long long lastTicks_ = 0;
};

}  // namespace cm
