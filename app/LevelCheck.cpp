/*
 * Checks a level table's text for mistakes and, on request, has the autopilot play its levels.
 * Check reads each level cell by cell, collects the path pieces by the edges they join, then walks
 * from the start cell to find breaks, loops and pieces left over. Main prints these problems, and
 * with --play builds a fresh game for each level that has a gate. The exit code is 0 when nothing
 * is wrong, 1 when the table has problems or a level is not beaten, and 2 for bad arguments or an
 * unreadable file.
 */
#include "app/LevelCheck.h"

#include <cstdio>
#include <map>
#include <set>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "content/EditorScene.h"
#include "game/GameController.h"
#include "game/LevelTable.h"
#include "game/Vars.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Storage.h"

namespace cm {

namespace {

constexpr int kColumns = EditorScene::kColumns, kRows = EditorScene::kRows;
constexpr int kStartCell = EditorScene::kStartCell;
const std::string kBom = "\xEF\xBB\xBF";

// The two cell edges a piece joins: T(op), B(ottom), L(eft), R(ight). Both codes of a curve pair
// place the same arc, so they join the same edges.
std::string Edges(const std::string& templateName, const std::string& code) {
  // The order of the two letters does not matter, as the walk takes whichever one it did not enter
  // by. The last return catches every other template, so pass only cells that ReadCell accepted.
  if (code == "V") return "TB";
  if (code == "H") return "LR";
  if (templateName == "CurveNull_TR") return "TL";
  if (templateName == "CurveNull_TL") return "TR";
  if (templateName == "CurveNull_BL") return "BR";
  return "BL";  // CurveNull_BR
}

// Leaving a cell through one edge means entering the next through the opposite one: out by T, in
// by B.
char Opposite(char e) { return e == 'T' ? 'B' : e == 'B' ? 'T' : e == 'L' ? 'R' : 'L'; }

// Row and column are tested apart, because a step off the side would otherwise wrap: with 11
// columns, going right from cell 10 would give 11, the first cell of the next row. Rows count
// downward, so T lowers the row. Returns -1 outside the grid.
int Neighbour(int cell, char way) {
  int r = cell / kColumns, c = cell % kColumns;
  if (way == 'T') --r;
  if (way == 'B') ++r;
  if (way == 'L') --c;
  if (way == 'R') ++c;
  if (r < 0 || r >= kRows || c < 0 || c >= kColumns) return -1;
  return r * kColumns + c;
}

}  // namespace

// A cell of -1 marks a problem of the whole level, and the cell part is then left out.
std::string LevelCheck::Format(const Problem& p) {
  std::string where = "level " + std::to_string(p.level);
  if (p.cell >= 0) where += " cell " + std::to_string(p.cell);
  return where + ": " + p.what;
}

std::vector<LevelCheck::Problem> LevelCheck::Check(const std::string& text, const std::vector<std::string>& gateNames) {
  std::vector<Problem> out;
  std::set<std::string> gates(gateNames.begin(), gateNames.end());
  if (text.compare(0, kBom.size(), kBom) == 0)
    out.push_back({0, 0, "byte-order mark at the start of the table (skipped on reading; write UTF-8 without it)"});
  std::shared_ptr<GameController::LevelTable> table = GameController::ParseLevelTable(text);
  const int last = static_cast<int>(table->size()) - 1;
  for (auto& entry : *table) {
    // Plain names: clang 14 lambdas cannot capture structured bindings.
    const int level = entry.first;
    const std::string& line = entry.second;
    if (line.empty()) {
      // A table that ends with a line feed has an empty last level, which advancing never plays.
      if (level != last) out.push_back({level, -1, "empty level"});
      continue;
    }
    std::vector<std::string> cells = LevelTable::Split(line, ',');
    std::map<int, std::string> pieces;  // cell -> edges joined
    std::map<int, std::string> codes;
    int gateCount = 0;
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
      const std::string& cell = cells[i];
      const int lvl = level;  // clang 14 cannot capture a structured binding
      auto add = [&](const std::string& what) { out.push_back({lvl, i, what}); };
      if (cell.find(kBom) != std::string::npos) add("byte-order mark inside the cell " + LevelTable::Quote(cell));
      if (cell.find('\r') != std::string::npos)
        add("carriage return in " + LevelTable::Quote(cell) + " (lines end with a line feed alone)");
      if (cell == "0") continue;
      std::optional<GameController::LevelCell> read = GameController::ReadCell(i, cell);
      // The code is the text before the first underscore, so "V_S" gives "V".
      std::string code = LevelTable::Split(cell, '_')[0];
      if (!read) {
        // A plain "0" was passed over above, so a code of "0" here means the text starts with "0_"
        // and substr(2) stays in range.
        if (code == "0")
          add("a gate " + LevelTable::Quote(cell.substr(2)) + " on an empty cell places nothing");
        else if (cell.empty())
          add("empty cell text (an empty cell is \"0\")");
        else if (code.find(kBom) == std::string::npos && code.find('\r') == std::string::npos)
          add("unknown element code " + LevelTable::Quote(code));
        continue;
      }
      // The piece is still recorded below. The walk cannot reach it, so it is also reported as off
      // the path when the start cell has a piece.
      if (i >= kRows * kColumns) add("beyond the grid of " + std::to_string(kRows) + " rows of 11 cells");
      if (!read->hasSeparator) add("element code " + LevelTable::Quote(code) + " without \"_\"");
      const std::string& gate = read->gateText;
      // The text "S" is not a gate: it is neither looked up nor counted.
      if (!gate.empty() && gate != "S") {
        if (!gates.count(gate)) {
          add("gate " + LevelTable::Quote(gate) + " names no gate template");
        } else if (code != "V" && code != "H") {
          add("gate " + LevelTable::Quote(gate) + " on a curve: only straight pieces carry gates");
        } else {
          // Only a known gate on a straight piece counts, so a level whose single gate is misspelt
          // is also reported as having no gates.
          ++gateCount;
        }
      }
      pieces[i] = Edges(read->templateName, code);
      codes[i] = code;
    }
    if (gateCount == 0) out.push_back({level, -1, "no gates"});

    // One path from the start: the block enters the start cell moving toward +z (up the grid).
    std::set<int> onPath;
    // The piece where the walk broke off, kept so that the final loop does not report it a second
    // time.
    int broken = -1;
    if (!pieces.count(kStartCell)) {
      out.push_back({level, kStartCell, "no path piece on the start cell"});
    } else {
      int cell = kStartCell, from = -1;
      char moving = 'T';
      // The path may end at the grid's edge or at a cell without a piece; neither is a problem.
      while (cell >= 0 && pieces.count(cell)) {
        // This test also ends the walk on a closed loop, which would otherwise go round forever.
        if (onPath.count(cell)) {
          out.push_back({level, cell, "the path runs into itself"});
          break;
        }
        const std::string& edges = pieces[cell];
        char in = Opposite(moving);
        size_t at = edges.find(in);
        if (at == std::string::npos) {
          broken = cell;
          out.push_back({level, cell,
                         LevelTable::Quote(codes[cell]) + " does not join the path coming from " +
                             (from < 0 ? std::string("the start") : "cell " + std::to_string(from))});
          break;
        }
        onPath.insert(cell);
        // The walk leaves by the other of the two edges. Moving T into a CurveNull_BR piece, "BL",
        // it enters by B at index 0 and goes on by L at index 1.
        moving = edges[1 - at];
        from = cell;
        cell = Neighbour(cell, moving);
      }
    }
    // Without a start piece nothing was walked, and each piece would be listed here, so the
    // missing start is reported alone.
    for (auto& [cell, edges] : pieces)
      if (!onPath.count(cell) && cell != broken && pieces.count(kStartCell))
        out.push_back({level, cell, LevelTable::Quote(codes[cell]) + " is not on the path from the start"});
  }
  return out;
}

// Looser than Check: any gate text other than "S" makes a level playable, even one that names no
// template or sits on a curve.
std::vector<int> LevelCheck::PlayableLevels(const std::string& text) {
  std::vector<int> levels;
  std::shared_ptr<GameController::LevelTable> table = GameController::ParseLevelTable(text);
  for (auto& [level, line] : *table) {
    bool gate = false;
    std::vector<std::string> cells = LevelTable::Split(line, ',');
    for (int i = 0; i < static_cast<int>(cells.size()) && !gate; ++i) {
      std::optional<GameController::LevelCell> c = GameController::ReadCell(i, cells[i]);
      gate = c && !c->gateText.empty() && c->gateText != "S";
    }
    if (gate) levels.push_back(level);
  }
  return levels;
}

int LevelCheck::Main(int argc, char** argv) {
  std::string file;
  bool play = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--play")
      play = true;
    else if (file.empty() && !a.empty() && a[0] != '-')
      file = a;
    else {
      std::fprintf(stderr, "carvemoor check-levels: unexpected argument %s\nusage: carvemoor check-levels FILE [--play]\n",
                   a.c_str());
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
    std::fprintf(stderr, "carvemoor check-levels: %s\n", error.c_str());
    return 2;
  }
  std::vector<Problem> problems = Check(*text, GameScene::GateNames());
  for (const Problem& p : problems) std::printf("%s\n", Format(p).c_str());
  bool ok = problems.empty();
  size_t levelCount = GameController::ParseLevelTable(*text)->size();
  std::printf("%s: %zu levels, %zu problems\n", file.c_str(), levelCount, problems.size());
  // Without --play the table's problems alone decide the code. With it, they do not stop the
  // levels from being played.
  if (!play) return ok ? 0 : 1;

  std::string table = *text;
  for (int level : PlayableLevels(table)) {
    Log::SetEcho(false);
    // Declared outside the block because the result is read after the engine and the game are
    // gone.
    Autopilot::LevelResult r;
    {
      // The engine is declared before the game and so destroyed after it, as GameApp requires.
      Engine engine;
      GameApp app(engine);
      // The table exactly as the game reads a level table file.
      Vars::customdata = true;
      // These settings must follow the GameApp constructor, which resets the statics, and come
      // before the first Step, where the table is read. The lambda holds its own copy of the text,
      // so it does not depend on this function's variables.
      GameController::loadCustomData = [table] {
        auto t = GameController::ParseLevelTable(table);
        // MaxLevel is the highest index, not the count: a table of 6 levels gives 5.
        Vars::MaxLevel = static_cast<int>(t->size()) - 1;
        return t;
      };
      Vars::currentLevel = level;
      Autopilot pilot(engine, app.scene());
      pilot.Step();
      r = pilot.PlayLevel();
    }
    Log::SetEcho(true);
    // A level with no gates does not count as beaten, although 0 of 0 would match.
    bool beaten = r.completed && r.gatesPassed == r.gates && r.gates > 0;
    bool perfect = beaten && !r.collided;
    // One score other than 300 is enough to rule out a perfect run, as is a wall contact in an
    // earlier attempt.
    for (float s : r.scores) perfect = perfect && s == 300.0f;
    std::string scores;
    for (float s : r.scores) scores += (scores.empty() ? "" : " ") + std::to_string(static_cast<int>(s));
    std::printf("level %d: %s: gates %d/%d, scores [%s], cuts %d%s\n", level,
                perfect ? "perfect run found" : beaten ? "beaten, no perfect run" : "not beaten", r.gatesPassed, r.gates,
                scores.c_str(), r.cuts, r.collided ? ", touched a wall" : "");
    // A beaten level passes even without a perfect run. ok starts from the check's result, so a
    // table with problems gives 1 even when its levels are all beaten.
    ok = ok && beaten;
  }
  return ok ? 0 : 1;
}

}  // namespace cm
