/*
 * Runs the check-levels subcommand: it reads one level table, prints each problem found, and with
 * --play lets the autopilot ride each playable level. The static check comes first, because its
 * findings also decide whether a played level may count as beaten. Results go to stdout; usage and
 * read errors go to stderr with status 2, so status 1 means that the table was read and something
 * in it failed.
 */
#include "app/LevelCheck.h"

#include <cstdio>
#include <map>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "content/GameScene.h"
#include "game/LevelTable.h"
#include "game/Vars.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Storage.h"

namespace cm {

int LevelCheck::Main(int argc, char** argv) {
  std::string file;
  bool play = false;
  // One word without a leading dash is the file; a second one, an empty word or another flag ends
  // in the usage message.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--play")
      play = true;
    else if (file.empty() && !a.empty() && a[0] != '-')
      file = a;
    else {
      std::fprintf(stderr, "carvemoor check-levels: unexpected argument %s\nusage: carvemoor check-levels FILE [--play]\n",
                   Log::Escape(a).c_str());
      return 2;
    }
  }
  if (file.empty()) {
    std::fprintf(stderr, "usage: carvemoor check-levels FILE [--play]\n");
    return 2;
  }
  std::string error;
  std::optional<std::string> text = Storage::ReadAllText(file, &error);
  if (!text) {
    std::fprintf(stderr, "carvemoor check-levels: %s\n", Log::Escape(error).c_str());
    return 2;
  }
  std::vector<Problem> problems = Check(*text, GameScene::GateNames());
  std::map<int, const Problem*> firstProblem;
  for (const Problem& p : problems) {
    std::printf("%s\n", Log::Escape(Format(p)).c_str());
    // emplace keeps the first entry for a level, so later problems of that level do not replace
    // it. The pointers stay valid because problems is not changed after this.
    firstProblem.emplace(p.level, &p);
  }
  bool ok = problems.empty();
  size_t levelCount = LevelTable::Parse(*text)->size();
  std::printf("%s: %zu levels, %zu problems\n", Log::Escape(file).c_str(), levelCount, problems.size());
  if (!play) return ok ? 0 : 1;

  std::string table = *text;
  for (int level : PlayableLevels(table)) {
    Log::SetEcho(false);
    Autopilot::LevelResult r;
    {
      // A fresh engine and app for each level, destroyed at the end of the block; only r outlives
      // them.
      Engine engine;
      GameApp app(engine);
      // The table exactly as the game reads a level table file.
      GameApp::PlayTableText(table);
      Vars::currentLevel = level;
      Autopilot pilot(engine, app.scene());
      pilot.Step();
      r = pilot.PlayLevel();
    }
    Log::SetEcho(true);
    // The autopilot rides the path points wherever they lie: past a piece that does not join,
    // it may get through gates off the laid road. Such a level is not beaten.
    auto fault = firstProblem.find(level);
    // r.gates > 0 is needed because a level without gates would pass the comparison as 0 == 0.
    bool beaten = r.completed && r.gatesPassed == r.gates && r.gates > 0 && fault == firstProblem.end();
    bool perfect = beaten && !r.collided;
    // One score other than 300 rules out perfect. The printed score is cut to an int, so 299.7
    // shows as 299.
    for (float s : r.scores) perfect = perfect && s == 300.0f;
    std::string scores;
    for (float s : r.scores) scores += (scores.empty() ? "" : " ") + std::to_string(static_cast<int>(s));
    std::string why;
    if (fault != firstProblem.end())
      why = "; the level has problems, the first at " +
            (fault->second->cell >= 0 ? LevelChecker::Place(fault->second->cell) : std::string("the level")) + ": " +
            fault->second->what;
    else if (!beaten && r.collided)
      why = "; touched a wall at gate " + std::to_string(r.gatesPassed + 1);
    else if (!beaten)
      why = "; stopped before gate " + std::to_string(r.gatesPassed + 1);
    std::printf("%s\n", Log::Escape("level " + std::to_string(level + 1) + ": " +
                                    (perfect ? "perfect run found" : beaten ? "beaten, no perfect run" : "not beaten") +
                                    ": gates " + std::to_string(r.gatesPassed) + "/" + std::to_string(r.gates) +
                                    ", scores [" + scores + "], cuts " + std::to_string(r.cuts) +
                                    (r.collided ? ", touched a wall" : "") + why)
                             .c_str());
    // ok starts from the static check, so a table with problems stays at status 1 however well the
    // levels play.
    ok = ok && beaten;
  }
  return ok ? 0 : 1;
}

}  // namespace cm
