// LevelCodeCommand: `carvemoor level-code FILE LEVEL` prints the short code of one level of a
// level table (LEVEL counted from 1, as the level map counts), to send to a friend who plays it
// with `carvemoor --level-code CODE` (or the browser page's ?level=CODE).
#pragma once

namespace cm {

class LevelCodeCommand {
 public:
  /// The subcommand; argv[0] is "level-code". 0 with the code printed; 2 with the reason.
  static int Main(int argc, char** argv);
};

}  // namespace cm
