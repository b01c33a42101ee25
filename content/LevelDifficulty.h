// LevelDifficulty: how hard a level is, in the cut planner's terms, from its level line alone.
//
// Per gate, for the uncut block meeting the gate's hole (the plus before every gate restores it):
// - cuts: the cuts the planner plans at the autopilot's margin, the fewest that carve the block;
// - slack: how far inside its hole edge each of those cuts may land, all at once, and the block
//   still pass perfectly (inside the hole, and filling the share of it a perfect score asks);
// - seconds: the time the player has for them, from the moment the block is whole and the gate
//   ahead (the run's start, or the plus beyond the gate before) to the gate's wall, along the
//   level's path at the given speed, as the path follower travels it.
// A level's figures are its hardest gate's: the sum of the cuts, the smallest slack, and the
// fewest seconds per cut.
#pragma once

#include <string>
#include <vector>

#include "platform/math/math.h"

namespace cm {

class LevelDifficulty {
 public:
  struct Gate {
    std::string shape;        ///< the gate template's name
    int cuts = 0;
    float slack = 0;          ///< world units across the cross-section (the block is 0.95 wide)
    float seconds = 0;
    float secondsPerCut = 0;  ///< seconds / cuts; the seconds when no cut is needed
    bool ok = false;          ///< the planner can carve the block for this hole
  };
  struct Level {
    std::vector<Gate> gates;  ///< in path order
    int cuts = 0;
    float slack = 0;
    float secondsPerCut = 0;
    bool ok = false;  ///< every gate's hole is known and can be carved
  };

  /// How far inside each hole edge the autopilot cuts; the planner's cuts are counted at it.
  static constexpr float kPlanMargin = 0.02f;
  /// The plus lies this far beyond its gate along the travel (the game's pickup placement).
  static constexpr float kPlusDistance = 7.0f;
  /// A turn ends when the carried entry point comes this near the exit (the path follower's).
  static constexpr float kTurnEnd = 0.3f;
  /// The path is travelled as the game does, a frame at a time at its fixed frame time.
  static constexpr float kFrameSeconds = 1.0f / 60.0f;
  static constexpr int kMaxFrames = 60 * 60 * 10;

  /// The figures of one hole met by the uncut block, with `seconds` to carve it.
  static Gate MeasureHole(const std::string& shape, float seconds);
  /// The figures of a level line at the mover's `speed` (units per second).
  static Level Measure(const std::string& line, float speed);
  /// For each gate of the line in path order: its shape and the seconds from the block being
  /// whole before it to its wall.
  static std::vector<std::pair<std::string, float>> GateWindows(const std::string& line, float speed);
  /// The slack of a planned carving: the largest inset of every cut of `plan` (lines along hole
  /// edges) at which `block` still ends inside `hole` filling `fill` of its area.
  static float Slack(const std::vector<Vector2>& block, const std::vector<Vector2>& hole, const std::vector<int>& edges,
                     float fill);
};

}  // namespace cm
