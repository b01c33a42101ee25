// LevelPaths: the built-in levels read back as paths, for checks against the running game.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "content/ElementLayout.h"
#include "platform/core/Resources.h"
#include "platform/math/math.h"

namespace cm::test {

struct PathElement {
  int cell = 0;
  std::string code;
  std::string gate;  ///< gate template name, or empty
  Vector3 origin;    ///< where the level build puts the element
};

inline std::vector<std::string> SplitOn(const std::string& s, char sep) {
  std::vector<std::string> out(1);
  for (char c : s) {
    if (c == sep) {
      out.emplace_back();
    } else {
      out.back() += c;
    }
  }
  return out;
}

inline std::vector<std::string> BuiltInLevels() {
  auto text = Resources::LoadText("Editor/LevelPath");
  return text ? SplitOn(*text, '\n') : std::vector<std::string>{};
}

/// The level's elements in travel order, from the start cell (row 20, column 5, entered from below).
inline std::vector<PathElement> WalkLevel(const std::string& line) {
  auto cells = SplitOn(line, ',');
  auto opposite = [](char d) { return d == 'T' ? 'B' : d == 'B' ? 'T' : d == 'L' ? 'R' : 'L'; };
  std::vector<PathElement> out;
  int cell = 20 * 11 + 5;
  char enteredOver = 'B';
  for (size_t guard = 0; guard < cells.size(); ++guard) {
    if (cell < 0 || cell >= static_cast<int>(cells.size()) || cells[cell] == "0") break;
    auto parts = SplitOn(cells[cell], '_');
    const auto* code = ElementLayout::FindCode(parts[0]);
    if (!code) break;
    std::string joins = parts[0] == "V" ? "TB" : parts[0] == "H" ? "LR" : std::string{opposite(parts[0][0]), parts[0][1]};
    if (joins.find(enteredOver) == std::string::npos) break;
    PathElement e;
    e.cell = cell;
    e.code = parts[0];
    e.gate = parts.size() > 1 && parts[1] != "S" ? parts[1] : "";
    e.origin = ElementLayout::GridPoint(cell) + Vector3(code->dx, 0, code->dz);
    out.push_back(e);
    char exit = joins[0] == enteredOver ? joins[1] : joins[0];
    int r = cell / 11, c = cell % 11;
    r += exit == 'B' ? 1 : exit == 'T' ? -1 : 0;
    c += exit == 'R' ? 1 : exit == 'L' ? -1 : 0;
    if (c < 0 || c > 10 || r < 0) break;
    cell = r * 11 + c;
    enteredOver = opposite(exit);
  }
  return out;
}

/// Distance in the ground plane from `p` to the centre line of the element, or a large value when
/// `p` is outside the element's cell.
inline float CentreLineDistance(const PathElement& e, Vector3 p) {
  Vector3 g = ElementLayout::GridPoint(e.cell);
  if (p.x < g.x - 7.5f - 1e-3f || p.x > g.x + 7.5f + 1e-3f || p.z < g.z - 15 - 1e-3f || p.z > g.z + 1e-3f) return 1e9f;
  if (e.code == "V") return std::fabs(p.x - g.x);
  if (e.code == "H") return std::fabs(p.z - (g.z - 7.5f));
  const std::string& t = ElementLayout::FindCode(e.code)->templateName;
  Vector3 corner = t == "CurveNull_TR"   ? Vector3(g.x - 7.5f, 0, g.z)
                   : t == "CurveNull_TL" ? Vector3(g.x + 7.5f, 0, g.z)
                   : t == "CurveNull_BL" ? Vector3(g.x + 7.5f, 0, g.z - 15)
                                         : Vector3(g.x - 7.5f, 0, g.z - 15);
  return std::fabs(Vector3::Distance(Vector3(p.x, 0, p.z), corner) - 7.5f);
}

inline float DistanceFromPath(const std::vector<PathElement>& path, Vector3 p) {
  float best = 1e9f;
  for (const auto& e : path) best = std::min(best, CentreLineDistance(e, p));
  return best;
}

}  // namespace cm::test
