/*
 * Finds problems in level text by reducing every readable piece to the two cell edges it joins and
 * following those edges from the start cell. Check parses a table and passes each line to
 * CheckLevel, which first gathers pieces and gates, then walks the path, then reports pieces left
 * over. What follows each gate is examined only when the path reaches every piece. PlayableLevels
 * is a separate, lighter pass that looks for gate texts alone.
 */
#include "game/LevelChecker.h"

#include <map>
#include <optional>
#include <set>

namespace cm {

namespace {

const std::string kBom = "\xEF\xBB\xBF";
const char* const kCodes[] = {"V", "H", "BL", "RT", "BR", "LT", "TR", "LB", "TL", "RB"};

// The two cell edges a piece joins: T(op), B(ottom), L(eft), R(ight). Both codes of a curve pair
// place the same arc, so they join the same edges.
std::string Edges(const std::string& templateName, const std::string& code) {
  // The order of the two letters says nothing about direction: the walk looks up the edge it
  // enters by and leaves by the other one.
  if (code == "V") return "TB";
  if (code == "H") return "LR";
  if (templateName == "CurveNull_TR") return "TL";
  if (templateName == "CurveNull_TL") return "TR";
  if (templateName == "CurveNull_BL") return "BR";
  return "BL";  // CurveNull_BR
}

// The added "_" makes a complete cell text for ReadCell. The result is used without a test, so
// pass only codes ReadCell knows, as the loop over kCodes does.
std::string Edges(const std::string& code) { return Edges(LevelTable::ReadCell(0, code + "_")->templateName, code); }

char Opposite(char e) { return e == 'T' ? 'B' : e == 'B' ? 'T' : e == 'L' ? 'R' : 'L'; }

const char* Way(char e) { return e == 'T' ? "up" : e == 'B' ? "down" : e == 'L' ? "left" : "right"; }

int Neighbour(int cell, char way) {
  int r = cell / LevelChecker::kColumns, c = cell % LevelChecker::kColumns;
  if (way == 'T') --r;
  if (way == 'B') ++r;
  if (way == 'L') --c;
  if (way == 'R') ++c;
  // Row and column are tested separately so that a step sideways cannot wrap into the next row.
  // Cell 10 is the last column of the top row; going right gives column 11 and so -1, not cell 11.
  if (r < 0 || r >= LevelChecker::kRows || c < 0 || c >= LevelChecker::kColumns) return -1;
  return r * LevelChecker::kColumns + c;
}

bool Straight(const std::string& code) { return code == "V" || code == "H"; }

}  // namespace

std::string LevelChecker::Place(int cell) {
  return "row " + std::to_string(cell / kColumns + 1) + " column " + std::to_string(cell % kColumns + 1) + " (cell " +
         std::to_string(cell) + ")";
}

std::string LevelChecker::Format(const Problem& p) {
  std::string where = "level " + std::to_string(p.level + 1);
  if (p.cell >= 0) where += " " + Place(p.cell);
  return where + ": " + p.what;
}

std::vector<LevelChecker::Problem> LevelChecker::Check(const std::string& text,
                                                       const std::vector<std::string>& gateNames) {
  std::vector<Problem> out;
  if (text.compare(0, kBom.size(), kBom) == 0)
    out.push_back({0, -1, "byte-order mark at the start of the table (skipped on reading; write UTF-8 without it)"});
  std::shared_ptr<LevelTable> table = LevelTable::Parse(text);
  const int last = static_cast<int>(table->size()) - 1;
  for (const auto& [level, line] : *table)
    for (Problem& p : CheckLevel(level, line, gateNames, level == last && level > 0)) out.push_back(std::move(p));
  return out;
}

std::vector<LevelChecker::Problem> LevelChecker::CheckLevel(int level, const std::string& line,
                                                            const std::vector<std::string>& gateNames,
                                                            bool lastOfTable) {
  std::vector<Problem> out;
  if (line.empty()) {
    // A table that ends with a line feed has an empty last level, which advancing never plays.
    if (!lastOfTable) out.push_back({level, -1, "empty level"});
    return out;
  }
  std::set<std::string> gates(gateNames.begin(), gateNames.end());
  std::vector<std::string> cells = LevelTable::Cells(line);
  std::map<int, std::string> pieces;  // cell -> edges joined
  std::map<int, std::string> codes;
  std::map<int, std::string> gateAt;  // cells with a gate the level build places
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    const std::string& cell = cells[i];
    auto add = [&](const std::string& what) { out.push_back({level, i, what}); };
    if (cell.find(kBom) != std::string::npos) add("byte-order mark inside the cell " + LevelTable::Quote(cell));
    if (cell.find('\r') != std::string::npos)
      add("carriage return in " + LevelTable::Quote(cell) + " (lines end with a line feed alone)");
    if (cell == "0") continue;
    std::optional<LevelTable::Cell> read = LevelTable::ReadCell(i, cell);
    std::string code = LevelTable::Split(cell, '_')[0];
    if (!read) {
      // The size test lets a bare "0_" pass, which has no gate text to lose. For "0_X", substr(2)
      // gives the gate "X".
      if (code == "0" && cell.size() > 2)
        add("gate " + LevelTable::Quote(cell.substr(2)) +
            " on an empty cell places nothing (it is saved as \"0\"; put a straight under it)");
      else if (cell.empty())
        add("empty cell text (an empty cell is \"0\")");
      else if (code != "0" && code.find(kBom) == std::string::npos && code.find('\r') == std::string::npos)
        add("unknown element code " + LevelTable::Quote(code));
      continue;
    }
    // The piece is still recorded below. Neighbour never leads outside the grid, so it is also
    // reported as not on the path.
    if (i >= kRows * kColumns) add("beyond the grid of " + std::to_string(kRows) + " rows of 11 cells");
    if (!read->hasSeparator) add("element code " + LevelTable::Quote(code) + " without \"_\"");
    const std::string& gate = read->gateText;
    if (!gate.empty() && gate != "S") {
      if (!gates.count(gate))
        add("gate " + LevelTable::Quote(gate) + " names no gate template");
      else if (!Straight(code))
        add("gate " + LevelTable::Quote(gate) + " on a curve: only straight pieces carry gates");
      else
        gateAt[i] = gate;
    }
    pieces[i] = Edges(read->templateName, code);
    codes[i] = code;
  }
  if (gateAt.empty()) out.push_back({level, -1, "no gates"});

  // One path from the start: the block enters the start cell moving up the grid.
  if (!pieces.count(kStartCell)) {
    out.push_back({level, kStartCell, "no path piece on the start cell"});
    for (const auto& [cell, edges] : pieces)
      out.push_back({level, cell, LevelTable::Quote(codes[cell]) + " is not on the path from the start"});
    return out;
  }
  std::vector<int> path;
  std::set<int> onPath;
  int broken = -1;
  bool looped = false;
  char moving = 'T';
  // moving is the direction of travel, and a piece is entered by the opposite edge. Going up into
  // a V ("TB") enters by B and leaves by T, from cell 225 to 214; a piece "BL" there turns the
  // path left to 213. The walk ends normally off the grid or at a cell without a piece.
  for (int cell = kStartCell; cell >= 0 && pieces.count(cell); cell = Neighbour(cell, moving)) {
    // Stopping at a cell already visited also guarantees that the walk ends.
    if (onPath.count(cell)) {
      out.push_back({level, cell, "the path runs into itself"});
      looped = true;
      break;
    }
    const std::string& edges = pieces[cell];
    size_t at = edges.find(Opposite(moving));
    if (at == std::string::npos) {
      // Remembered so that this piece is not reported a second time among the unreached ones.
      broken = cell;
      out.push_back({level, cell,
                     LevelTable::Quote(codes[cell]) + " does not join the path coming from " +
                         (path.empty() ? std::string("the start") : Place(path.back()))});
      break;
    }
    path.push_back(cell);
    onPath.insert(cell);
    moving = edges[1 - at];
  }
  std::vector<int> unreached;
  for (const auto& [cell, edges] : pieces)
    if (!onPath.count(cell) && cell != broken) unreached.push_back(cell);

  const bool endsCleanly = broken < 0 && !looped;
  if (endsCleanly && !unreached.empty()) {
    // The path stops short of pieces laid for it: the last piece most likely turns the wrong way.
    const int end = path.back();
    // moving still holds the way out of the last piece, so next is the cell where the walk found
    // nothing, or -1 off the grid.
    const int next = Neighbour(end, moving);
    std::string what = LevelTable::Quote(codes[end]) + " leads the path " + Way(moving) +
                       (next < 0 ? std::string(" off the grid") : " into the empty cell at " + Place(next)) + "; " +
                       std::to_string(unreached.size()) + (unreached.size() == 1 ? " piece is" : " pieces are") +
                       " not reached";
    // The way the block comes into the last piece, and the pieces that would continue from there.
    const std::string& edges = pieces[end];
    // The last piece's other edge, the one that is not the way out, is where the block came in. A
    // replacement must join that same edge.
    char entered = 0;
    for (char e : edges)
      if (e != moving) entered = e;
    std::vector<std::string> fits;
    for (const char* code : kCodes) {
      std::string e = Edges(code);
      if (code == codes[end] || e.find(entered) == std::string::npos) continue;
      // Of a curve's two codes, the one read in the way of travel (its first letter the way in).
      if (!Straight(code) && code[0] != Opposite(entered)) continue;
      char exit = e[0] == entered ? e[1] : e[0];
      int n = Neighbour(end, exit);
      // A replacement is suggested only if its exit leads to a piece the path has not reached, and
      // that piece has an edge facing it. Later pieces are not followed.
      if (n >= 0 && pieces.count(n) && !onPath.count(n) && pieces[n].find(Opposite(exit)) != std::string::npos)
        fits.push_back(LevelTable::Quote(code));
    }
    if (!fits.empty()) {
      what += " (";
      for (size_t i = 0; i < fits.size(); ++i) what += (i ? " or " : "") + fits[i];
      what += " here would join them)";
    }
    out.push_back({level, end, what});
  }
  for (int cell : unreached)
    out.push_back({level, cell, LevelTable::Quote(codes[cell]) + " is not on the path from the start"});

  // Behind every gate its plus pickup lands on the next piece, which must be a straight without
  // a gate; the last gate's crowns follow it the same way.
  if (endsCleanly && unreached.empty())
    for (size_t k = 0; k < path.size(); ++k) {
      auto g = gateAt.find(path[k]);
      if (g == gateAt.end()) continue;
      std::string gate = "gate " + LevelTable::Quote(g->second);
      // This test comes first because the other two branches read path[k + 1].
      if (k + 1 == path.size()) {
        out.push_back({level, path[k], gate + " on the last path cell: a straight must follow it (its plus and the crowns land there)"});
      } else if (!Straight(codes[path[k + 1]])) {
        out.push_back({level, path[k], gate + " is followed by a curve at " + Place(path[k + 1]) +
                                           ": a straight must follow every gate (its plus lands there)"});
      } else if (gateAt.count(path[k + 1])) {
        out.push_back({level, path[k], gate + " is followed by another gate at " + Place(path[k + 1]) +
                                           ": leave a straight between two gates"});
      }
    }
  return out;
}

std::vector<int> LevelChecker::PlayableLevels(const std::string& text) {
  std::vector<int> levels;
  std::shared_ptr<LevelTable> table = LevelTable::Parse(text);
  for (const auto& [level, line] : *table) {
    bool gate = false;
    std::vector<std::string> cells = LevelTable::Cells(line);
    for (int i = 0; i < static_cast<int>(cells.size()) && !gate; ++i) {
      std::optional<LevelTable::Cell> c = LevelTable::ReadCell(i, cells[i]);
      // Any gate text except "S" counts, whether or not a template exists for it or the piece is
      // straight, so a level listed here can still have problems in Check.
      gate = c && !c->gateText.empty() && c->gateText != "S";
    }
    if (gate) levels.push_back(level);
  }
  return levels;
}

}  // namespace cm
