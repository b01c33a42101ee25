// Report: the JSON summary of an autoplay run (--report FILE).
//
// { "levels": [ { "level", "gates", "gates_passed", "collided", "scores", "final_score",
//                 "bonus_diamonds", "crowns_collected", "cuts", the level's measure beside them
//                 ("planned_cuts", "slack", "seconds_per_cut", and per gate "gate_difficulty":
//                 [ { "shape", "cuts", "slack", "seconds", "seconds_per_cut" } ]; see
//                 LevelDifficulty), "frames", ... } ],
//   "interrupted": the run was stopped before its levels were played, "diamonds": total,
//   "events": [the latest app events in order], "events_dropped": earlier events not listed,
//   "simulated_seconds", "wall_seconds", "speedup" }
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Autopilot.h"

namespace cm {

class Report {
 public:
  static nlohmann::json Build(const std::vector<Autopilot::LevelResult>& levels, int diamonds,
                              const std::vector<std::string>& events, double simulatedSeconds, double wallSeconds,
                              bool interrupted = false, long droppedEvents = 0);
  /// Replaces the report file atomically; false (with `error` naming the file and the reason)
  /// when it cannot be written, the previous report then left as it was.
  static bool Write(const std::string& path, const nlohmann::json& report, std::string& error);
};

}  // namespace cm
