/*
 * Swaps grid states between two stacks, newest at the back, and shelves both stacks by level
 * number.
 */
#include "editor/EditHistory.h"

#include <utility>

namespace cm {

void EditHistory::Record(State now) {
  current_.undo.push_back(std::move(now));
  current_.redo.clear();
}

std::optional<EditHistory::State> EditHistory::Undo(State now) {
  if (current_.undo.empty()) return std::nullopt;
  current_.redo.push_back(std::move(now));
  State state = std::move(current_.undo.back());
  current_.undo.pop_back();
  return state;
}

std::optional<EditHistory::State> EditHistory::Redo(State now) {
  if (current_.redo.empty()) return std::nullopt;
  current_.undo.push_back(std::move(now));
  State state = std::move(current_.redo.back());
  current_.redo.pop_back();
  return state;
}

void EditHistory::Switch(int from, int to) {
  if (from >= 0) others_[from] = std::move(current_);
  // operator[] makes an empty entry for a level not shown before, so that level starts without
  // history.
  current_ = std::move(others_[to]);
  others_.erase(to);
}

}  // namespace cm
