#include "app/Report.h"

#include <fstream>

namespace cm {

nlohmann::json Report::Build(const std::vector<Autopilot::LevelResult>& levels, int diamonds,
                             const std::vector<std::string>& events, double simulatedSeconds, double wallSeconds) {
  nlohmann::json out;
  out["levels"] = nlohmann::json::array();
  for (const auto& l : levels) {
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
                             {"refused_cuts", l.refusedCuts},
                             {"attempts", l.attempts},
                             {"frames", l.frames},
                             {"failures", l.failures}});
  }
  out["diamonds"] = diamonds;
  out["events"] = events;
  out["simulated_seconds"] = simulatedSeconds;
  out["wall_seconds"] = wallSeconds;
  out["speedup"] = wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0.0;
  return out;
}

bool Report::Write(const std::string& path, const nlohmann::json& report, std::string& error) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  if (!f) {
    error = "cannot write the report file " + path;
    return false;
  }
  f << report.dump(2) << "\n";
  if (!f) {
    error = "cannot write the report file " + path;
    return false;
  }
  return true;
}

}  // namespace cm
