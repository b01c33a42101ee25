/*
 * Converts the level table between text and numbered lines, and single lines between text and
 * cells placed on the element grid. Everything read passes through Split: at line feeds for the
 * table, at commas for a line, at underscores for a cell. ReadCell and CheckLine share the lookup
 * in FindElementCode, so a code that CheckLine reports is one that ReadCell refuses.
 */
#include "game/LevelTable.h"

namespace cm {

namespace {

// dx and dz are added to the cell's grid position in world units. Cells are 15 apart, so a dz of
// -15 is one whole row further on and 7.5 is half a cell.
struct ElementCode {
  const char* code;
  const char* templateName;
  float dx, dz, yaw;
};

// Each pair of codes is one curve travelled in its two directions, hence one template.
constexpr ElementCode kElementCodes[] = {
    {"V", "3dElement_V", 0, 0, 0},      {"H", "3dElement_V", 7.5f, -7.5f, 90},
    {"BL", "CurveNull_TR", 0, 0, 0},    {"RT", "CurveNull_TR", 0, 0, 0},
    {"BR", "CurveNull_TL", 0, 0, 0},    {"LT", "CurveNull_TL", 0, 0, 0},
    {"TR", "CurveNull_BL", 0, -15, 0},  {"LB", "CurveNull_BL", 0, -15, 0},
    {"TL", "CurveNull_BR", 0, -15, 0},  {"RB", "CurveNull_BR", 0, -15, 0},
};

const ElementCode* FindElementCode(const std::string& code) {
  for (const ElementCode& e : kElementCodes)
    if (code == e.code) return &e;
  return nullptr;
}

}  // namespace

std::shared_ptr<LevelTable> LevelTable::Parse(const std::string& text) {
  // Left in place, these three bytes would become part of the first cell of level 0 and spoil its
  // code.
  bool bom = text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0;
  auto table = std::make_shared<LevelTable>();
  std::vector<std::string> lines = Split(bom ? text.substr(3) : text, '\n');
  // Split returns at least one part, so an empty text still gives level 0 with an empty line, and
  // "a\nb\n" gives three levels, the last one empty.
  for (size_t i = 0; i < lines.size(); ++i) (*table)[static_cast<int>(i)] = lines[i];
  return table;
}

std::string LevelTable::Write() const {
  std::string text;
  for (const auto& [level, line] : *this) text += line + "\n";
  // Without this, reading the text back would add an empty level at the end. Gaps between keys are
  // not kept: levels 0 and 2 come back as 0 and 1.
  if (!text.empty()) text.pop_back();
  return text;
}

std::vector<std::string> LevelTable::Split(const std::string& s, char sep) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t p = s.find(sep, start);
    if (p == std::string::npos) {
      parts.push_back(s.substr(start));
      return parts;
    }
    parts.push_back(s.substr(start, p - start));
    start = p + 1;
  }
}

std::vector<std::string> LevelTable::Cells(const std::string& line) { return Split(line, ','); }

std::optional<LevelTable::Cell> LevelTable::ReadCell(int index, const std::string& cell) {
  std::vector<std::string> parts = Split(cell, '_');
  const ElementCode* e = FindElementCode(parts[0]);
  if (!e) return std::nullopt;
  Cell c;
  c.code = e->code;
  c.templateName = e->templateName;
  int column = index % kColumns, row = index / kColumns;
  // Cell 24 is column 2, row 2: x = 30 - 75 = -45 and z = 300 - 30 = 270. A "TL" there shifts z by
  // -15, to 255.
  c.position = Vector3(15.0f * column - 75.0f + e->dx, 0, 300.0f - 15.0f * row + e->dz);
  c.yaw = e->yaw;
  c.hasSeparator = parts.size() > 1;
  c.gateText = c.hasSeparator ? parts[1] : "";
  return c;
}

std::string LevelTable::WriteLine(const std::vector<GridCell>& cells) {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i) line += ",";
    // The "_" is written even when the gate is empty, so that ReadCell finds the separator: "V_".
    line += cells[i].code.empty() ? "0" : cells[i].code + "_" + cells[i].gate;
  }
  return line;
}

std::vector<std::string> LevelTable::CheckLine(int level, const std::string& line) {
  std::vector<std::string> problems;
  // The line as the file and the designer count it: level 0 is the file's first line.
  std::string where = "level table line " + std::to_string(level + 1);
  if (!line.empty() && line.back() == '\r')
    problems.push_back(where + ": ends with a carriage return; it stays part of the last cell");
  if (line.empty()) return problems;
  std::vector<std::string> cells = Cells(line);
  for (size_t i = 0; i < cells.size(); ++i) {
    const std::string& cell = cells[i];
    std::string at = where + ", cell " + std::to_string(i) + " " + Quote(cell);
    std::string code = Split(cell, '_')[0];
    if (!FindElementCode(code)) {
      // A lone carriage return is what follows a closing comma on a line ending in CR LF; the
      // check of the whole line has already reported it.
      if (code != "0" && code != "\r")
        problems.push_back(at + ": element code " + Quote(code) + " is not an element code; nothing is placed");
      continue;
    }
    if (cell.find('_') == std::string::npos)
      problems.push_back(at + ": no \"_\" after the element code; the element is placed without a gate");
  }
  return problems;
}

std::string LevelTable::Quote(const std::string& s) {
  std::string r = "\"";
  for (char c : s) {
    if (c == '\r')
      r += "\\r";
    else
      r += c;
  }
  return r + "\"";
}

}  // namespace cm
