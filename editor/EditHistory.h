// EditHistory: undo and redo of the editor's grid, one history per level for the session.
//
// The shown level's stacks are at hand; showing another level shelves them under their level and
// takes out that level's. Whatever drops unsaved changes records them first, so undo brings them
// back. Apart from the controller, so the stacks' rules live in one place.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "editor/GridCells.h"

namespace cm {

class EditHistory {
 public:
  using State = GridCells::State;

  /// Before a change: `now` goes on the undo stack, redo is forgotten.
  void Record(State now);
  /// The state to put back, `now` going on the other stack; nothing when the stack is empty.
  std::optional<State> Undo(State now);
  std::optional<State> Redo(State now);
  /// The grid goes from level `from` (-1: none) to level `to`: their stacks change places.
  void Switch(int from, int to);
  size_t undoDepth() const { return current_.undo.size(); }
  size_t redoDepth() const { return current_.redo.size(); }

 private:
  struct Stacks {
    std::vector<State> undo, redo;
  };
  Stacks current_;
  std::map<int, Stacks> others_;
};

}  // namespace cm
