// Options: the command line of carvemoor.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace cm {

struct Options {
  /// Shortest frame time: the autopilot's level timeout in frames stays in the hundreds of thousands.
  static constexpr float kMinFixedDt = 0.001f;
  /// Most frames of a run: up to 2^22 frames the float seconds clock still resolves half a frame.
  static constexpr int kMaxFrames = 1 << 22;
  /// A side of the window; the pixel count of a read-back then fits an int.
  static constexpr int kMaxWindowSide = 16384;

  bool help = false;
  bool headless = false;
  bool autoplay = false;
  bool fullscreen = false;
  bool noVsync = false;
  bool debugKeys = false;   ///< --debug-keys: the testing keys act in a release build too
  bool editor = false;      ///< open the level editor at start
  bool fresh = false;       ///< --fresh: start over, neither reading nor writing the progress file
  std::string levelLine;    ///< --level-code: the level line of the code, played instead of any table
  int frames = -1;          ///< -1: run until quit
  int levels = -1;          ///< levels to play with --autoplay; -1: all
  std::string dataDir;
  uint32_t seed = 1;
  float fixedDt = 1.0f / 60.0f;
  std::string reportPath;   ///< --report FILE: JSON summary of the run
  int windowWidth = 540;
  int windowHeight = 960;
  int screenshotAfter = -1;
  std::string screenshotPath;
  /// --screenshot-on EVENT[:N][+K] FILE: the shot K frames after the N-th EVENT (GameEvents).
  std::string screenshotOn;
  int screenshotOnCount = 1;
  int screenshotOnDelay = 0;
  bool autoplayMiss = false;  ///< --autoplay-miss: the autopilot leaves the gates uncarved
  bool viewer = false;       ///< --viewer [FILE]: the object viewer instead of the game
  std::string viewerFile;

  /// A screenshot ends the run (--screenshot-after or --screenshot-on): fixed steps, no waiting.
  bool takesShot() const { return screenshotAfter >= 0 || !screenshotOn.empty(); }

  /// The progress file the game reads and saves to: in the data folder, or none with --fresh.
  std::string ProgressFile() const;

  /// Parses argv; on a bad flag returns nothing and sets `error` to a message naming it.
  static std::optional<Options> Parse(int argc, char** argv, std::string& error);
  static std::string Help();
};

}  // namespace cm
