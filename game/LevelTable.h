// LevelTable: the level table (level number -> level line) and the reading and writing of its
// text and of one level line's cells. Pure: no scene, no log, no files.
//
// Text: lines split at line feeds only (a carriage return stays in its line), line i is level i,
// a leading byte-order mark is skipped. A line is cells joined by ","; a cell is "0" or an element
// code and a gate text joined by "_" (further "_" parts are ignored).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace cm {

class LevelTable : public std::map<int, std::string> {
 public:
  using std::map<int, std::string>::map;

  /// One cell of a level line read against the element table.
  struct Cell {
    std::string code;          ///< element code, e.g. "V", "TL"
    std::string templateName;  ///< "3dElement_V", "CurveNull_TL", ...
    Vector3 position;          ///< world position on the element grid, shift included
    float yaw = 0;             ///< degrees about the vertical axis
    std::string gateText;      ///< "" or "S": no gate; otherwise the gate template's name
    bool hasSeparator = true;  ///< false when the cell had no "_" (writers never produce that)
  };

  /// One cell of a grid to write: an empty code is an empty cell, whatever its gate.
  struct GridCell {
    std::string code;
    std::string gate;
  };

  /// Grid columns: cell i lies in column i % 11 and row i / 11.
  static constexpr int kColumns = 11;

  /// The table of a text: line i under key i.
  static std::shared_ptr<LevelTable> Parse(const std::string& text);
  /// The text of the table: every line in key order followed by a line feed, the last one dropped.
  std::string Write() const;

  /// The parts of `s` between the separators (empty parts kept; no separator: `s` alone).
  static std::vector<std::string> Split(const std::string& s, char sep);
  /// The cells of a level line (an empty line is one empty cell).
  static std::vector<std::string> Cells(const std::string& line);
  /// Reads cell `index` of a level line; nothing when the code is not an element code.
  static std::optional<Cell> ReadCell(int index, const std::string& cell);
  /// A level line from grid cells in row order: "0" for an empty cell, else code "_" gate.
  static std::string WriteLine(const std::vector<GridCell>& cells);
  /// Problems of one level line (carriage return, unknown codes, a code without "_"), each
  /// naming the file line (level + 1) and the cell; the level still builds, skipping what it
  /// cannot read.
  static std::vector<std::string> CheckLine(int level, const std::string& line);

  /// `s` in double quotes, a carriage return shown as \r (how log lines quote cells).
  static std::string Quote(const std::string& s);
};

}  // namespace cm
