/*
 * Turns level lines into short text codes and back, and checks that the result is either the line
 * that went in or an error that names the trouble. The lines are comma-joined cells in which "0"
 * is empty. Encode and Decode both answer with a value or an error text, so the tests look at the
 * value first and print the error when it is absent. The damage cases start from a code that
 * Encode makes at run time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/LevelCode.h"
#include "game/LevelTable.h"

using namespace cm;

namespace {
// Takes a sparse list of index and cell text and fills the rest with "0". The default of 231 cells
// is 21 rows of 11. An index must stay below count, as the write is unchecked.
std::string Line(std::initializer_list<std::pair<int, std::string>> cells, int count = 231) {
  std::vector<std::string> all(static_cast<size_t>(count), "0");
  for (auto& [i, t] : cells) all[static_cast<size_t>(i)] = t;
  std::string out;
  for (size_t i = 0; i < all.size(); ++i) out += (i ? "," : "") + all[i];
  return out;
}

// Sixteen different gates, so that gate numbers past the four-bit field are used too.
std::string ManyGates() {
  std::vector<std::pair<int, std::string>> cells;
  std::string line;
  for (int i = 0; i < 231; ++i) {
    // Gates fall on multiples of 3, which shares no factor with 16, so cells 0 to 45 already use
    // every number from 0 to 15: cell 3 gives Gate3, cell 18 gives Gate2.
    std::string cell = i % 3 == 0 ? "V_Gate" + std::to_string(i % 16) : i % 3 == 1 ? "TL_" : "0";
    line += (i ? "," : "") + cell;
  }
  return line;
}
}  // namespace

// What the editor writes comes back exactly, and the code is short and safe in an address.
TEST(LevelCode, EveryLineTheEditorWritesRoundTrips) {
  const std::string lines[] = {
      Line({}),
      Line({{225, "V_"}, {214, "V_GateSquare"}, {203, "V_"}}),
      Line({{0, "H_S"}, {230, "RB_GateOctagon"}}),
      Line({{225, "V_"}, {214, "TR_"}, {215, "H_GateSquare"}, {216, "H_GateSquare"}, {217, "RT_"}}),
      Line({{3, "LB_"}}, 22),  // a grid of two rows
      "V_",                     // one cell
      ManyGates(),
  };
  for (const std::string& line : lines) {
    LevelCode::Result code = LevelCode::Encode(line);
    ASSERT_TRUE(code.value) << code.error;
    EXPECT_EQ(code.value->rfind("cm1", 0), 0u);
    EXPECT_EQ(code.value->find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    LevelCode::Result back = LevelCode::Decode("  " + *code.value + "\n");  // as pasted
    ASSERT_TRUE(back.value) << back.error;
    EXPECT_EQ(*back.value, line);
  }
  // The index ties this check to the order of the array: lines[1] has three elements and is 474
  // characters long as text.
  EXPECT_LT(LevelCode::Encode(lines[1]).value->size(), 40u) << "a short level, a short code";
}

TEST(LevelCode, LinesACodeCannotCarryAreRefusedByCell) {
  struct Case {
    std::string line, error;
  } cases[] = {
      {"", "an empty level has no code"},
      {"0,X_Gate", "cell 1 \"X_Gate\" cannot go into a code"},
      {"0,0,V", "cell 2 \"V\" cannot go into a code"},
      {"V_Gate_More", "cell 0 \"V_Gate_More\" cannot go into a code"},
      {"V_\r", "cell 0 \"V_\\r\" cannot go into a code"},
  };
  for (const Case& c : cases) {
    LevelCode::Result r = LevelCode::Encode(c.line);
    EXPECT_FALSE(r.value) << c.line;
    // Compared as a prefix, so the message may go on after the expected text.
    EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << c.line;
  }
}

// A bad or damaged code says what is wrong; no change of a single character gets through.
TEST(LevelCode, BadAndDamagedCodesSayWhatIsWrong) {
  const std::string good = *LevelCode::Encode(Line({{225, "V_"}, {214, "V_GateSquare"}, {203, "V_"}})).value;
  struct Case {
    std::string code, error;
  } cases[] = {
      {"", "no level code given"},
      {"   \n", "no level code given"},
      {"hello", "not a level code"},
      {"cm2" + good.substr(3), "a level code of another version (\"cm2\")"},
      {"cm", "a level code of another version"},
      {good.substr(0, good.size() - 3), "damaged level code"},
      {good.substr(0, 5), "damaged level code: it is cut short"},
      {good + "A", "damaged level code"},
      {good.substr(0, 10) + "!" + good.substr(11), "damaged level code: character 11 (\"!\") is not part of a level code"},
      {good.substr(0, 10) + " " + good.substr(11), "damaged level code: character 11"},
  };
  for (const Case& c : cases) {
    LevelCode::Result r = LevelCode::Decode(c.code);
    EXPECT_FALSE(r.value) << c.code;
    EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << c.code << ": " << r.error;
  }
  // Every single-character change past the prefix is caught.
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  for (size_t i = 3; i < good.size(); ++i) {
    std::string bad = good;
    // Moving 17 places round 64 characters cannot end on the same one: "A" becomes "R", and "-" at
    // 62 wraps to "P" at 15.
    bad[i] = alphabet[(alphabet.find(bad[i]) + 17) % 64];
    EXPECT_FALSE(LevelCode::Decode(bad).value) << "a change at " << i << " got through";
  }
}
