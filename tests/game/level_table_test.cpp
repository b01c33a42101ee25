// The level table text read and written, the level line's cells read and written, and the checks
// that name bad lines and cells.
#include <gtest/gtest.h>

#include "game/LevelTable.h"
#include "game/Vars.h"
#include "platform/core/Log.h"

using namespace cm;

TEST(Vars, EveryWriteOfTheLevelNumberIsLoggedEvenTheSameValue) {
  Vars::ResetToDefaults();
  EXPECT_EQ(Vars::currentLevel, 0);
  EXPECT_EQ(Vars::diamonds, 0);
  EXPECT_FLOAT_EQ(Vars::movementSpeed, 5);
  // The capture starts after the reset, so the count below covers just this test's own writes: two
  // of 0, then the decrement, which logs -1 as an assignment would.
  LogCapture cap;
  Vars::currentLevel = 0;
  Vars::currentLevel = 0;
  --Vars::currentLevel;
  EXPECT_EQ(cap.Count("<color=white>level </color>0"), 2);
  EXPECT_TRUE(cap.Contains("<color=white>level </color>-1"));
  EXPECT_EQ(Vars::currentLevel, -1);
  // The level number is static state shared with other tests; without this reset it would stay at
  // -1.
  Vars::ResetToDefaults();
}

TEST(LevelTable, LinesAreSplitAtLineFeedsOnly) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A text with n line feeds gives n + 1 lines, so empty text is one empty line and "a\nb\n" ends
  // in an empty third one. A carriage return stays with its line, while a UTF-8 byte order mark at
  // the start is dropped.
  const Case cases[] = {
      {"", {""}},
      {"a\nb\n", {"a", "b", ""}},
      {"a\r\nb", {"a\r", "b"}},
      {"\xEF\xBB\xBFV_,0", {"V_,0"}},
      {"\n\n", {"", "", ""}},
  };
  for (const Case& c : cases) {
    auto table = LevelTable::Parse(c.text);
    ASSERT_EQ(table->size(), c.lines.size()) << c.text;
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(table->at(static_cast<int>(i)), c.lines[i]) << c.text;
  }
}

TEST(LevelTable, CellsLieOnTheElementGridWithTheCodesShiftAndTurn) {
  struct Case {
    int index;
    std::string cell;
    std::string templateName;
    Vector3 position;
    float yaw;
    std::string gate;
  };
  // The index gives column index % 11 and row index / 11; the cell's corner is x = -75 + 15 *
  // column, z = 300 - 15 * row. The code then shifts it: H by (7.5, -7.5) with a quarter turn, TL,
  // RB, TR and LB by -15 in z, the other codes not at all. So 5 with "H_Square" starts at (0, 300)
  // and lands on (7.5, 292.5), and 23 with "BL_" stays at (-60, 270). Gate text ends at a second
  // "_".
  const Case cases[] = {
      {0, "V_", "3dElement_V", {-75, 0, 300}, 0, ""},
      {10, "V_", "3dElement_V", {75, 0, 300}, 0, ""},
      {11, "V_S", "3dElement_V", {-75, 0, 285}, 0, "S"},
      {0, "H_", "3dElement_V", {-67.5f, 0, 292.5f}, 90, ""},
      {0, "TL_", "CurveNull_BR", {-75, 0, 285}, 0, ""},
      {0, "RB_", "CurveNull_BR", {-75, 0, 285}, 0, ""},
      {1, "TR_", "CurveNull_BL", {-60, 0, 285}, 0, ""},
      {1, "LB_", "CurveNull_BL", {-60, 0, 285}, 0, ""},
      {23, "BL_", "CurveNull_TR", {-60, 0, 270}, 0, ""},
      {23, "RT_", "CurveNull_TR", {-60, 0, 270}, 0, ""},
      {24, "BR_", "CurveNull_TL", {-45, 0, 270}, 0, ""},
      {24, "LT_", "CurveNull_TL", {-45, 0, 270}, 0, ""},
      {5, "V_Square_extra", "3dElement_V", {0, 0, 300}, 0, "Square"},
      {5, "H_Square", "3dElement_V", {7.5f, 0, 292.5f}, 90, "Square"},
  };
  for (const Case& c : cases) {
    auto cell = LevelTable::ReadCell(c.index, c.cell);
    ASSERT_TRUE(cell) << c.cell;
    EXPECT_EQ(cell->templateName, c.templateName) << c.cell;
    EXPECT_FLOAT_EQ(cell->position.x, c.position.x) << c.cell;
    EXPECT_FLOAT_EQ(cell->position.y, 0) << c.cell;
    EXPECT_FLOAT_EQ(cell->position.z, c.position.z) << c.cell;
    EXPECT_FLOAT_EQ(cell->yaw, c.yaw) << c.cell;
    EXPECT_EQ(cell->gateText, c.gate) << c.cell;
    EXPECT_TRUE(cell->hasSeparator);
  }
}

TEST(LevelTable, CodesOutsideTheTablePlaceNothing) {
  // The code is the whole text before the "_" and must match exactly: case counts, blanks are not
  // trimmed, and "HV" does not pass for "H".
  for (const char* cell : {"0", "0_Square", "", "v_", " V_", "V _", "X_Square", "\r", "HV_"})
    EXPECT_FALSE(LevelTable::ReadCell(3, cell)) << cell;
  // A bare code still places its element. Its gate text is empty just like that of "V_", so
  // hasSeparator is what tells the two apart.
  auto bare = LevelTable::ReadCell(3, "V");
  ASSERT_TRUE(bare);
  EXPECT_FALSE(bare->hasSeparator);
  EXPECT_EQ(bare->gateText, "");
}

TEST(LevelTable, ChecksNameTheLineAndCellOfEveryProblem) {
  EXPECT_TRUE(LevelTable::CheckLine(0, "").empty());
  EXPECT_TRUE(LevelTable::CheckLine(0, "0,V_,H_Square,V_S,TL_").empty());

  // The line argument counts from 0 and is reported from 1, while cells are reported from 0. The
  // problem of the line as a whole comes first, then the cells in order. The last cell gets no
  // entry of its own, since its code and "_" are in order.
  auto p = LevelTable::CheckLine(4, "0,V,X_Gate, V_,V_Square\r");
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0], "level table line 5: ends with a carriage return; it stays part of the last cell");
  EXPECT_EQ(p[1], "level table line 5, cell 1 \"V\": no \"_\" after the element code; the element is placed without a gate");
  EXPECT_EQ(p[2], "level table line 5, cell 2 \"X_Gate\": element code \"X\" is not an element code; nothing is placed");
  EXPECT_EQ(p[3], "level table line 5, cell 3 \" V_\": element code \" V\" is not an element code; nothing is placed");
}

TEST(LevelTable, WritingJoinsTheLinesWithoutAFinalLineFeedAndReadsBackTheSame) {
  struct Case {
    std::vector<std::string> lines;
    std::string text;
  };
  const Case cases[] = {
      {{"V_,0", "H_Square"}, "V_,0\nH_Square"},
      {{""}, ""},
      {{"", ""}, "\n"},
      {{"V_", "", "0"}, "V_\n\n0"},
  };
  for (const Case& c : cases) {
    LevelTable table;
    for (size_t i = 0; i < c.lines.size(); ++i) table[static_cast<int>(i)] = c.lines[i];
    EXPECT_EQ(table.Write(), c.text);
    // Parse hands back a pointer, so it is dereferenced to compare contents. Leaving out the final
    // line feed is what keeps the line count: with one, {"V_", "", "0"} would read back as four
    // lines.
    EXPECT_EQ(*LevelTable::Parse(table.Write()), table) << c.text;
  }
}

TEST(LevelTable, GridCellsAreWrittenInOrderEmptyOrGatelessAsZero) {
  // Two rows of eleven empty cells: 22 times "0" joined by ",".
  std::string empty = LevelTable::WriteLine(std::vector<LevelTable::GridCell>(22));
  EXPECT_EQ(empty.size(), 43u);
  EXPECT_EQ(LevelTable::Cells(empty), std::vector<std::string>(22, "0"));

  // An element with and without a gate, a gate without an element, an empty cell.
  std::string line = LevelTable::WriteLine({{"V", ""}, {"H", "Square"}, {"", "Square"}, {}, {"TL", "S"}});
  EXPECT_EQ(line, "V_,H_Square,0,0,TL_S");
  EXPECT_TRUE(LevelTable::CheckLine(0, line).empty());
  auto gate = LevelTable::ReadCell(1, LevelTable::Cells(line)[1]);
  ASSERT_TRUE(gate);
  EXPECT_EQ(gate->code, "H");
  EXPECT_EQ(gate->gateText, "Square");
  EXPECT_FALSE(LevelTable::ReadCell(2, LevelTable::Cells(line)[2]));
}
