// LevelCheck: `carvemoor check-levels FILE [--play]`. Reads a level table the way the game reads
// it and lists every problem of every level (LevelChecker), one line each, through the log's
// escaping so that no byte of a cell reaches the terminal as a control. With --play the
// autopilot also plays every level with a gate headless and says whether it found a perfect
// run; a level with problems is not counted as beaten, whatever the autopilot got through.
// Exit status 0 only for a clean table (and, with --play, every level beaten).
#pragma once

#include <string>
#include <vector>

#include "game/LevelChecker.h"

namespace cm {

class LevelCheck {
 public:
  using Problem = LevelChecker::Problem;

  static std::vector<Problem> Check(const std::string& text, const std::vector<std::string>& gateNames) {
    return LevelChecker::Check(text, gateNames);
  }
  static std::string Format(const Problem& p) { return LevelChecker::Format(p); }
  static std::vector<int> PlayableLevels(const std::string& text) { return LevelChecker::PlayableLevels(text); }
  /// The subcommand; argv[0] is "check-levels".
  static int Main(int argc, char** argv);
};

}  // namespace cm
