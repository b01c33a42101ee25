// LevelBuild: the level table and the level built from it. It reads the table from the source
// Vars::customdata picks, places the current line's elements and their gates, and 0.1 s later
// has the path follower order the path and the gates follow it.
//
// Every build has a number; a routine of the level in progress checks it after each wait, so a
// level left meanwhile (skipped, restarted, rebuilt) stops its own timed work.
#pragma once

#include <memory>
#include <string>

#include "game/LevelTable.h"
#include "platform/core/Routine.h"

namespace cm {

class GameController;

class LevelBuild {
 public:
  void ReadData(GameController& game);
  void ProcessGameDataFromString(GameController& game, const std::string& mapText);
  /// The level number the build takes: currentLevel, or 0 beyond the table.
  int LevelToBuild(const GameController& game) const;
  std::string CurrentLevelLine(const GameController& game) const;

  Routine Create3DEnvironment(GameController& game);
  /// The late call of build number `build`; it stops when a newer build has started.
  Routine LateCall(GameController& game, int build);

  /// The number of the latest build.
  int generation() const { return buildGeneration_; }

 private:
  /// Makes GameController::levels the table of `text`, parsing (and logging its problems) only
  /// when the text differs from the one parsed last.
  void TakeTable(const std::string& text);

  std::string parsedText_;
  std::shared_ptr<LevelTable> parsedTable_;
  int buildGeneration_ = 0;
};

}  // namespace cm
