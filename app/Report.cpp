/*
 * Gathers the results of the played levels and the totals of the run into one JSON object, and
 * saves such an object as indented text. Build does no file access and Write does not look into
 * the object, so a caller can also log the report without saving it.
 */
#include "app/Report.h"

#include "platform/core/Storage.h"

namespace cm {

nlohmann::json Report::Build(const std::vector<Autopilot::LevelResult>& levels, int diamonds,
                             const std::vector<std::string>& events, double simulatedSeconds, double wallSeconds,
                             bool interrupted, long droppedEvents) {
  nlohmann::json out;
  out["interrupted"] = interrupted;
  out["levels"] = nlohmann::json::array();
  for (const auto& l : levels) {
    // Made an array up front: a level without gates then gives [] and not null.
    nlohmann::json gates = nlohmann::json::array();
    for (const auto& g : l.difficulty.gates)
      gates.push_back({{"shape", g.shape},
                       {"cuts", g.cuts},
                       {"slack", g.slack},
                       {"seconds", g.seconds},
                       {"seconds_per_cut", g.secondsPerCut}});
    // Each inner pair becomes a key and its value. cuts comes from the level's result,
    // planned_cuts, slack and seconds_per_cut from its difficulty measure.
    out["levels"].push_back({{"level", l.level},
                             {"gates", l.gates},
                             {"gates_passed", l.gatesPassed},
                             {"collided", l.collided},
                             {"completed", l.completed},
                             {"scores", l.scores},
                             {"final_score", l.finalScore},
                             {"bonus_diamonds", l.bonusDiamonds},
                             {"crowns_collected", l.crownsCollected},
                             {"cuts", l.cuts},
                             {"planned_cuts", l.difficulty.cuts},
                             {"slack", l.difficulty.slack},
                             {"seconds_per_cut", l.difficulty.secondsPerCut},
                             {"gate_difficulty", gates},
                             {"refused_cuts", l.refusedCuts},
                             {"attempts", l.attempts},
                             {"frames", l.frames},
                             {"failures", l.failures}});
  }
  out["diamonds"] = diamonds;
  out["events"] = events;
  out["events_dropped"] = droppedEvents;
  out["simulated_seconds"] = simulatedSeconds;
  out["wall_seconds"] = wallSeconds;
  // 120 simulated seconds in 4 wall seconds give 30. No wall time gives 0, since an infinite
  // quotient would be written as null.
  out["speedup"] = wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0.0;
  return out;
}

bool Report::Write(const std::string& path, const nlohmann::json& report, std::string& error) {
  // Through the atomic replace: a full disk leaves the previous report whole.
  if (Storage::WriteAllText(path, report.dump(2) + "\n", &error)) return true;
  // Keeps the reason Storage put into error and adds what it was about.
  error = "the report file: " + error;
  return false;
}

}  // namespace cm
