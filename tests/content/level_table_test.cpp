// The built-in level table: every level a connected path from the start cell with 1 to 6 gates
// on straight pieces, all ten element codes, and an unplayed last line. Its difficulty curve is
// level_curve_test's.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "content/ElementLayout.h"
#include "content/HoleShapes.h"

namespace cm {
namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == sep) {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  out.push_back(cur);
  return out;
}

std::string ReadTable() {
  std::ifstream f(std::string(CARVEMOOR_SOURCE_DIR) + "/resources/Editor/LevelPath.txt", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// The edges of a cell that an element joins (T top/+z, B bottom, L left/-x, R right).
std::string Joins(const std::string& code) {
  if (code == "V") return "TB";
  if (code == "H") return "LR";
  // A curve code is the way in then the way out: moving T means entering over the B edge.
  auto opposite = [](char d) { return d == 'T' ? 'B' : d == 'B' ? 'T' : d == 'L' ? 'R' : 'L'; };
  return std::string{opposite(code[0]), code[1]};
}

struct Walk {
  std::vector<int> cells;  // in path order
  std::vector<int> gates;  // positions in `cells`
  std::vector<std::string> gateNames;
};

// Follows the path from the start cell (row 20, column 5, entered over its bottom edge).
Walk FollowPath(const std::vector<std::string>& cells) {
  Walk w;
  int cell = 20 * 11 + 5;
  char enteredOver = 'B';
  std::set<int> seen;
  for (;;) {
    if (cell < 0 || cell >= static_cast<int>(cells.size()) || cells[cell] == "0" || seen.count(cell)) break;
    auto parts = Split(cells[cell], '_');
    std::string joins = Joins(parts[0]);
    if (joins.find(enteredOver) == std::string::npos) break;
    seen.insert(cell);
    w.cells.push_back(cell);
    if (parts.size() > 1 && !parts[1].empty() && parts[1] != "S") {
      w.gates.push_back(static_cast<int>(w.cells.size()) - 1);
      w.gateNames.push_back(parts[1]);
    }
    char out = joins[0] == enteredOver ? joins[1] : joins[0];
    int r = cell / 11, c = cell % 11;
    if (out == 'T') --r;
    if (out == 'B') ++r;
    if (out == 'L') --c;
    if (out == 'R') ++c;
    if (c < 0 || c > 10 || r < 0) break;
    cell = r * 11 + c;
    enteredOver = out == 'T' ? 'B' : out == 'B' ? 'T' : out == 'L' ? 'R' : 'L';
  }
  return w;
}

TEST(LevelTable, SixtyPlayableLevelsAndAnEmptyLastLineThatAdvancingNeverReaches) {
  std::string text = ReadTable();
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.find('\r'), std::string::npos);
  EXPECT_NE(text.substr(0, 3), "\xEF\xBB\xBF");
  auto lines = Split(text, '\n');
  ASSERT_GE(lines.size(), 61u);
  EXPECT_EQ(lines.back(), "");  // MaxLevel is this line; advancing wraps to 0 on reaching it
  for (size_t i = 0; i + 1 < lines.size(); ++i) EXPECT_FALSE(lines[i].empty()) << "level " << i;
}

TEST(LevelTable, EveryLevelIsOneConnectedPathWithGatesOnStraightsAndNoStrayCells) {
  auto lines = Split(ReadTable(), '\n');
  std::set<std::string> codes;
  for (size_t n = 0; n + 1 < lines.size(); ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    auto cells = Split(lines[n], ',');
    EXPECT_EQ(cells.size() % 11, 0u);
    int elements = 0;
    for (const auto& c : cells) {
      if (c == "0") continue;
      ++elements;
      auto parts = Split(c, '_');
      ASSERT_GE(parts.size(), 2u) << c;  // every element cell has its "_"
      ASSERT_NE(ElementLayout::FindCode(parts[0]), nullptr) << c;
      codes.insert(parts[0]);
    }
    Walk w = FollowPath(cells);
    EXPECT_EQ(static_cast<int>(w.cells.size()), elements) << "cells off the path";
    ASSERT_GE(w.gates.size(), 1u);
    ASSERT_LE(w.gates.size(), 6u);
    for (size_t g = 0; g < w.gates.size(); ++g) {
      int at = w.gates[g];
      EXPECT_NE(HoleShapes::Find(w.gateNames[g]), nullptr) << w.gateNames[g];
      // A gate stands on a straight after two cells of the same heading, and a straight follows it.
      ASSERT_GE(at, 2);
      for (int k : {at - 1, at, at + 1}) {
        std::string code = Split(cells[w.cells[k]], '_')[0];
        EXPECT_TRUE(code == "V" || code == "H") << "cell " << k << " " << code;
      }
      if (g > 0) {
        EXPECT_GE(at - w.gates[g - 1], 3);
      }
    }
    // Room for the crowns (9, 13, ... beyond the last gate) and the end animation: three straights.
    EXPECT_GE(static_cast<int>(w.cells.size()) - 1 - w.gates.back(), 3);
  }
  EXPECT_EQ(codes, (std::set<std::string>{"V", "H", "BL", "RT", "BR", "LT", "TR", "LB", "TL", "RB"}));
}

}  // namespace
}  // namespace cm
