// LevelCheck: `carvemoor check-levels FILE [--play]`. Reads a level table the way the game reads
// it and lists every problem of every level, one line each ("level L cell C: what", or
// "level L: what" for the level as a whole). With --play the autopilot also plays every level
// headless and says whether it found a perfect run. Exit status 0 only for a clean table (and,
// with --play, every level beaten).
#pragma once

#include <string>
#include <vector>

namespace cm {

class LevelCheck {
 public:
  struct Problem {
    int level = 0;
    int cell = -1;  ///< -1: the level as a whole
    std::string what;
  };

  /// Every problem of the table text; `gateNames` are the gate templates ("Portals/" + name).
  static std::vector<Problem> Check(const std::string& text, const std::vector<std::string>& gateNames);
  static std::string Format(const Problem& p);
  /// Levels worth playing: not empty, with at least one gate.
  static std::vector<int> PlayableLevels(const std::string& text);
  /// The subcommand; argv[0] is "check-levels".
  static int Main(int argc, char** argv);
};

}  // namespace cm
