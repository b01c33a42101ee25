// LevelChecker: the problems of a level table or of one level line, as the game would meet them
// when it builds and plays the level: cells it cannot read, gates it cannot place, a path that
// breaks or leaves pieces behind, a gate without a straight after it. Used by `check-levels` and
// by the editor's SAVE and PLAY, so both say the same. Pure: no scene, no log, no files.
//
// Places are named as a designer sees them: levels counted from 1 (as the level map counts),
// rows from 1 at the top of the editor's grid, columns from 1 at its left, and the cell's index
// in the level line.
#pragma once

#include <string>
#include <vector>

#include "game/LevelTable.h"

namespace cm {

class LevelChecker {
 public:
  static constexpr int kColumns = LevelTable::kColumns;
  static constexpr int kRows = 21;
  /// The cell every path starts on, entered from below (row 21, column 6).
  static constexpr int kStartCell = 20 * kColumns + 5;

  struct Problem {
    int level = 0;  ///< the table's level number (from 0)
    int cell = -1;  ///< -1: the level as a whole
    std::string what;
    bool operator==(const Problem&) const = default;
  };

  /// Every problem of a table's text; `gateNames` are the gate templates.
  static std::vector<Problem> Check(const std::string& text, const std::vector<std::string>& gateNames);
  /// The problems of one level line. `lastOfTable`: an empty last line is the table's closing
  /// line feed, not an empty level. A cell "0_" + gate is a gate on an empty cell.
  static std::vector<Problem> CheckLevel(int level, const std::string& line, const std::vector<std::string>& gateNames,
                                         bool lastOfTable = false);
  /// "level 3 row 15 column 6 (cell 159): what"; "level 3: what" for the level as a whole.
  static std::string Format(const Problem& p);
  /// "row 15 column 6 (cell 159)".
  static std::string Place(int cell);
  /// Levels worth playing: with at least one gate.
  static std::vector<int> PlayableLevels(const std::string& text);
};

}  // namespace cm
