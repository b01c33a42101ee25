// GameEvents: the moments of a run a screenshot can be taken at, read from the game's state once
// a frame: the menu up, the level started, the tutorial pause, a cut, a gate passed, a perfect-cut
// notice, the crown's flight, a crash, the result screen, its continue button. Reading the state
// (not frame numbers) keeps a shot on its moment when timings, layout or look change.
#pragma once

#include <string>
#include <vector>

namespace cm {

class GameEvents {
 public:
  /// Every event name, in the order of a run.
  static const std::vector<std::string>& names();
  static bool Known(const std::string& name);

  /// The events that began since the previous call (none at the first call but "menu" when
  /// the menu is already up).
  std::vector<std::string> Poll();

 private:
  bool menu_ = false, play_ = false, tutorial_ = false, perfect_ = false, crown_ = false, crash_ = false, result_ = false,
       offered_ = false;
  int gate_ = 0;
  float mass_ = 0;
  bool first_ = true;
};

}  // namespace cm
