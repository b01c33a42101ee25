// ProblemMarks: the level check of the editor's grid, and the red marks on the cells it names.
//
// Once a level is checked (SAVE, PLAY) the marks follow the designer's fixes: the controller checks
// again whenever the grid's line differs from the one checked. Another level shows no marks until
// it is checked. Apart from the controller so checking and marking stay together.
#pragma once

#include <string>
#include <vector>

#include "game/LevelChecker.h"

namespace cm {

class GridCells;
class SceneObject;

class ProblemMarks {
 public:
  /// Checks the grid as level `level`, marks every cell at fault with a copy of `markTemplate`
  /// and takes the marks off the others.
  std::vector<LevelChecker::Problem> Check(const GridCells& cells, int level, const std::vector<std::string>& gateNames,
                                           SceneObject* markTemplate);
  /// No marks, and no checking until the next Check.
  void Clear(const GridCells& cells);
  /// Checked, and the grid changed since.
  bool Stale(const GridCells& cells) const;
  /// "2 problems, first row 15 column 6 (cell 159): ...".
  static std::string Summary(const std::vector<LevelChecker::Problem>& problems);

 private:
  bool shown_ = false;
  std::string checkedLine_;
};

}  // namespace cm
