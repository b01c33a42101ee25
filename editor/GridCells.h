// GridCells: the editor grid's cell buttons, read and written as a level line.
//
// A cell shows its piece (child "ElementImg") and its gate (child "DescText"); the grid reads as a
// level line row by row. The cells of a line longer than the grid are kept as its tail, so a save
// loses none. Snapshots of the cells are what undo and redo put back. The controller decides when
// the grid changes; this class only knows how cells hold a level.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/math.h"

namespace cm {

class ElementControll;
class Sprite;

class GridCells {
 public:
  /// Row number -> the cell buttons of that grid row, in child order.
  using Rows = std::map<int, std::vector<Ref<SceneObject>>>;
  struct CellContent {
    bool hasElement = false, hasGate = false;
    std::string code, gate;
    bool operator==(const CellContent&) const = default;
  };
  using State = std::vector<CellContent>;

  /// `palette` puts pieces and gates on the cells (read at each use: it may be set later).
  GridCells(const Rows& rows, const Ref<ElementControll>& palette) : rows_(rows), palette_(palette) {}

  int Count() const;
  /// The cell button at `index` (row-major), or null.
  SceneObject* Cell(int index) const;
  /// A cell's text: "0" without an element, else code + "_" + gate text.
  static std::string Text(SceneObject* cell);
  /// The grid as a level line, the tail at its end.
  std::string Line() const;
  /// The line as the level check reads it: a gate without an element is "0_" + gate.
  std::string CheckLine() const;
  /// A line of empty cells as long as the grid.
  std::string EmptyLine() const;
  /// The picture of an element code: the texture "Editor/" + code, the sprite named after the code.
  static std::shared_ptr<Sprite> ElementSprite(const std::string& code);

  State Snapshot() const;
  void Restore(const State& state);
  /// Empties every cell, or every cell but the start one.
  void Empty(bool keepStart);
  /// Puts the cells of `line` (of level `level`, for the log) on the grid; those beyond it go to
  /// the tail.
  void Fill(int level, const std::string& line);
  void ClearTail() { tail_.clear(); }

  /// Remembers each cell's own colour, for Tint.
  void RememberColours();
  /// The cell being edited stands out; the one under a mouse lightens.
  void Tint(SceneObject* selected, Vector2 mouse, bool overGrid, Color selectedColour);

 private:
  const Rows& rows_;
  const Ref<ElementControll>& palette_;
  std::vector<std::string> tail_;
  std::vector<Color> colours_;
};

}  // namespace cm
