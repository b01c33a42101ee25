/*
 * Runs the level checker on the grid and keeps the "ProblemMark" children in step with its result.
 * Check remembers the line it judged, Stale compares the grid with that line, and Clear ends the
 * comparison until the next Check.
 */
#include "editor/ProblemMarks.h"

#include <set>

#include "editor/ElementControll.h"
#include "editor/GridCells.h"
#include "platform/core/SceneObject.h"

namespace cm {

std::vector<LevelChecker::Problem> ProblemMarks::Check(const GridCells& cells, int level,
                                                       const std::vector<std::string>& gateNames, SceneObject* markTemplate) {
  std::vector<LevelChecker::Problem> problems = LevelChecker::CheckLevel(level, cells.CheckLine(), gateNames);
  checkedLine_ = cells.CheckLine();
  shown_ = true;
  // Several problems can name one cell, and the set gives it a single mark. A problem with a
  // negative cell gets none.
  std::set<int> marked;
  for (const LevelChecker::Problem& p : problems)
    if (p.cell >= 0) marked.insert(p.cell);
  for (int i = 0, n = cells.Count(); i < n; ++i) {
    SceneObject* cell = cells.Cell(i);
    SceneObject* mark = ElementControll::Child(cell, "ProblemMark");
    // A mark already there is kept, so repeated checks do not stack copies. Without a template old
    // marks still come off.
    if (marked.count(i) && !mark && markTemplate) {
      SceneObject::CopyTemplate(markTemplate, cell->transform())->name = "ProblemMark";
    } else if (!marked.count(i) && mark) {
      SceneObject::Destroy(mark);
    }
  }
  return problems;
}

void ProblemMarks::Clear(const GridCells& cells) {
  shown_ = false;
  for (int i = 0, n = cells.Count(); i < n; ++i)
    if (SceneObject* mark = ElementControll::Child(cells.Cell(i), "ProblemMark")) SceneObject::Destroy(mark);
}

bool ProblemMarks::Stale(const GridCells& cells) const { return shown_ && cells.CheckLine() != checkedLine_; }

std::string ProblemMarks::Summary(const std::vector<LevelChecker::Problem>& problems) {
  if (problems.empty()) return "no problems";
  const LevelChecker::Problem& p = problems.front();
  // A problem that belongs to no cell has no place to name, so its reason stands alone.
  std::string first = (p.cell >= 0 ? LevelChecker::Place(p.cell) + ": " : std::string()) + p.what;
  return std::to_string(problems.size()) + (problems.size() == 1 ? " problem: " : " problems, first ") + first;
}

}  // namespace cm
