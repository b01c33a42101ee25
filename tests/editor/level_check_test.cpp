/*
 * Tests the level table checker and level codes, partly in-process and partly by running the game
 * binary. Tables are put together as text by Good or EditorWorld::Line. Problems hands them
 * straight to LevelCheck, while CheckLevels writes them to a temporary file for Binary, which runs
 * the game through a shell and collects its exit status and merged output. The expected statuses
 * are 0 for success, 1 for a table with problems or a level not beaten, and 2 for a refused
 * argument or code. Messages are matched literally, so a change of wording in the checker must be
 * carried over here.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/LevelCheck.h"
#include "content/GameScene.h"
#include "game/LevelCode.h"
#include "platform/core/Storage.h"
#include "tests/editor/EditorWorld.h"

using namespace cm;
using namespace cm::test;

namespace {

using Cells = std::initializer_list<std::pair<int, std::string>>;

// Up the middle from the start: a straight, a gate, a straight.
std::string Good(Cells more = {}, int count = 231) {
  // The default of 231 cells is 21 rows of 11. Cell i lies at row i / 11 + 1, column i % 11 + 1,
  // so the start cell 225 is row 21, column 6, and going up one row subtracts 11.
  std::vector<std::string> all(static_cast<size_t>(count), "0");
  for (auto& [i, t] : Cells{{225, "V_"}, {214, "V_GateSquare"}, {203, "V_"}}) all[i] = t;
  // Applied after the default road, so an entry can replace a piece of it as well as add one.
  // Indices are not checked here: each must be below `count`, which is why the case with cell 231
  // passes 232.
  for (auto& [i, t] : more) all[i] = t;
  std::string out;
  for (size_t i = 0; i < all.size(); ++i) out += (i ? "," : "") + all[i];
  return out;
}

// Runs the checker without the binary and keeps its order of reporting, which the expected lists
// rely on.
std::vector<std::string> Problems(const std::string& text) {
  std::vector<std::string> got;
  for (const auto& p : LevelCheck::Check(text, GameScene::GateNames())) got.push_back(LevelCheck::Format(p));
  return got;
}

// The status stays -1 when the binary could not be started or did not exit normally, so it matches
// none of the statuses the tests expect.
struct Result {
  int status = -1;
  std::string out;
};

// The game binary with `args`, its standard output and error together.
Result Binary(const std::string& args) {
  Result r;
  // `args` is pasted into a shell command without quoting, so a space inside a path would split it
  // into two arguments.
  FILE* p = popen((std::string(CARVEMOOR_BINARY) + " " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  // Bytes are appended by the count read, not as a C string, so a NUL in the output would be kept
  // and seen by the control byte test.
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // Called after reading to the end of the output, so the child is not cut off while still
  // writing. The result is a raw wait status that must be unpacked before it can be compared with
  // an exit code.
  int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

Result CheckLevels(const std::string& text, const std::string& args = "") {
  // The process id in the name keeps test processes running side by side from overwriting each
  // other's table.
  fs::path file = fs::temp_directory_path() / ("carvemoor-levels-" + std::to_string(getpid()) + ".txt");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the binary opens it. Binary mode leaves line ends and control bytes as given.
  std::ofstream(file, std::ios::binary) << text;
  Result r = Binary("check-levels " + file.string() + " " + args);
  fs::remove(file);
  return r;
}

}  // namespace

// Each fault on a level of its own; places as a designer sees them: levels from 1, rows from 1
// at the top of the grid, columns from 1 at its left, and the cell's index in the line.
TEST(CheckLevels, EachFaultIsNamedWithItsLevelRowAndColumn) {
  struct Case {
    const char* fault;
    std::string text;
    // The complete list in order, compared exactly. With unreadable cells, for example, the cell
    // faults come first by index (192, 203, 214), then the missing gates, then the path faults.
    // There "X_" counts as an empty cell but "V" without "_" still counts as a piece, hence 2
    // pieces not reached.
    std::vector<std::string> problems;
  } cases[] = {
      {"clean", Good(), {}},
      {"clean, turning right and back up",
       Good({{192, "TR_"}, {193, "H_"}, {194, "H_GateOctagon"}, {195, "H_"}, {196, "RT_"}, {185, "V_"}}),
       {}},
      {"byte-order mark", "\xEF\xBB\xBF" + Good(),
       {"level 1: byte-order mark at the start of the table (skipped on reading; write UTF-8 without it)"}},
      {"carriage return", Good({{230, "0\r"}}),
       {"level 1 row 21 column 11 (cell 230): carriage return in \"0\\r\" (lines end with a line feed alone)"}},
      {"unreadable cells", EditorWorld::Line({{225, "V_"}, {214, "X_"}, {203, "V"}, {192, "V_GateNope"}}),
       {"level 1 row 18 column 6 (cell 192): gate \"GateNope\" names no gate template",
        "level 1 row 19 column 6 (cell 203): element code \"V\" without \"_\"",
        "level 1 row 20 column 6 (cell 214): unknown element code \"X\"", "level 1: no gates",
        "level 1 row 21 column 6 (cell 225): \"V\" leads the path up into the empty cell at row 20 column 6 (cell 214); 2 "
        "pieces are not reached",
        "level 1 row 18 column 6 (cell 192): \"V\" is not on the path from the start",
        "level 1 row 19 column 6 (cell 203): \"V\" is not on the path from the start"}},
      {"a piece that does not join", Good({{203, "H_"}}),
       {"level 1 row 19 column 6 (cell 203): \"H\" does not join the path coming from row 20 column 6 (cell 214)"}},
      {"beyond the grid", Good({{231, "V_"}}, 232),
       {"level 1 row 22 column 1 (cell 231): beyond the grid of 21 rows of 11 cells",
        "level 1 row 19 column 6 (cell 203): \"V\" leads the path up into the empty cell at row 18 column 6 (cell 192); 1 "
        "piece is not reached",
        "level 1 row 22 column 1 (cell 231): \"V\" is not on the path from the start"}},
      {"empty file", "", {"level 1: empty level"}},
      {"empty level before the last", Good() + "\n\n" + Good(), {"level 2: empty level"}},
      {"no start piece", EditorWorld::Line({{214, "V_GateSquare"}}),
       {"level 1 row 21 column 6 (cell 225): no path piece on the start cell",
        "level 1 row 20 column 6 (cell 214): \"V\" is not on the path from the start"}},
      {"gate on a curve", EditorWorld::Line({{225, "V_"}, {214, "TR_GateSquare"}, {215, "H_"}}),
       {"level 1 row 20 column 6 (cell 214): gate \"GateSquare\" on a curve: only straight pieces carry gates",
        "level 1: no gates"}},
      {"gate on an empty cell", Good({{192, "0_GateSquare"}}),
       {"level 1 row 18 column 6 (cell 192): gate \"GateSquare\" on an empty cell places nothing (it is saved as \"0\"; "
        "put a straight under it)"}},
      {"gate on the last path cell", EditorWorld::Line({{225, "V_"}, {214, "V_GateSquare"}}),
       {"level 1 row 20 column 6 (cell 214): gate \"GateSquare\" on the last path cell: a straight must follow it (its "
        "plus and the crowns land there)"}},
      {"a curve right after a gate", EditorWorld::Line({{225, "V_"}, {214, "V_GateSquare"}, {203, "TR_"}, {204, "H_"}}),
       {"level 1 row 20 column 6 (cell 214): gate \"GateSquare\" is followed by a curve at row 19 column 6 (cell 203): a "
        "straight must follow every gate (its plus lands there)"}},
      {"two gates in a row", Good({{203, "V_GateOctagon"}, {192, "V_"}}),
       {"level 1 row 20 column 6 (cell 214): gate \"GateSquare\" is followed by another gate at row 19 column 6 (cell "
        "203): leave a straight between two gates"}},
      {"a curve turned the wrong way",
       Good({{192, "TL_"}, {193, "H_"}, {194, "H_GateOctagon"}, {195, "H_"}}),
       {"level 1 row 18 column 6 (cell 192): \"TL\" leads the path left into the empty cell at row 18 column 5 (cell "
        "191); 3 pieces are not reached (\"TR\" here would join them)",
        "level 1 row 18 column 7 (cell 193): \"H\" is not on the path from the start",
        "level 1 row 18 column 8 (cell 194): \"H\" is not on the path from the start",
        "level 1 row 18 column 9 (cell 195): \"H\" is not on the path from the start"}},
      {"a path into itself", Good({{203, "TR_"}, {204, "RB_"}, {215, "BL_"}}),
       {"level 1 row 20 column 6 (cell 214): the path runs into itself"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Problems(c.text), c.problems) << c.fault;
}

TEST(CheckLevels, TheBuiltInTableIsClean) {
  // The result is dereferenced untested, so the source tree must be present where the tests run.
  std::string table = *Storage::ReadAllText(CARVEMOOR_SOURCE_DIR "/resources/Editor/LevelPath.txt");
  for (const std::string& p : Problems(table)) ADD_FAILURE() << p;
  // Every line but the empty last one, which advancing never reaches: sixty levels and more.
  EXPECT_EQ(LevelCheck::PlayableLevels(table).size(), static_cast<size_t>(std::count(table.begin(), table.end(), '\n')));
  // Keeps the comparison above from passing on a table that is empty or cut short, where both
  // counts would shrink together.
  EXPECT_GE(LevelCheck::PlayableLevels(table).size(), 60u);
}

TEST(CheckLevels, TheSubcommandPrintsEachProblemAndFails) {
  // The closing line feed leaves an empty third line. It is counted in the "3 levels" below but
  // not reported as an empty level, unlike an empty line between two levels.
  const std::string text = Good() + "\n" + EditorWorld::Line({{225, "V_"}, {214, "V_GateSquare"}}) + "\n";
  Result r = CheckLevels(text);
  EXPECT_EQ(r.status, 1);
  // Takes the first line with its line feed. With no line feed in the output, npos + 1 wraps to 0
  // and the comparison fails against an empty string instead of throwing.
  EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1),
            "level 2 row 20 column 6 (cell 214): gate \"GateSquare\" on the last path cell: a straight must follow it (its "
            "plus and the crowns land there)\n");
  EXPECT_NE(r.out.find(": 3 levels, 1 problems\n"), std::string::npos) << r.out;
  EXPECT_EQ(CheckLevels(Good()).status, 0);
}

// A cell's bytes reach the terminal as text: no escape sequence sets the title or clears the
// screen, and a NUL does not cut the line before its reason.
TEST(CheckLevels, ControlBytesInCellsArePrintedAsText) {
  struct Case {
    // `cell` holds the raw bytes and `shown` their printed form. The NUL case needs an explicit
    // length of 3, or the string would end after "V".
    std::string cell, shown;
  } cases[] = {
      {"\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
      {"\x1b[2J", "\\x1b[2J"},
      {std::string("V\0X", 3), "V\\x00X"},
      {"\x7f\x08\x0c", "\\x7f\\x08\\x0c"},
      {"\t\v", "\\x09\\x0b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // The added "_" makes the bytes a complete element code, so the complaint is about an unknown
    // code and not a missing "_". Cell 192 lies just past the end of the default road.
    Result r = CheckLevels(Good({{192, c.cell + "_"}}));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("level 1 row 18 column 6 (cell 192): unknown element code \"" + c.shown + "\"\n"), std::string::npos)
        << r.out;
    // Read as unsigned char so that bytes from 0x80 up do not turn negative and fail. The byte
    // 0x7f is above this bound, so its case rests on the exact text matched above.
    for (unsigned char ch : r.out) EXPECT_TRUE(ch >= 0x20 || ch == '\n') << "control byte " << int(ch) << " printed";
  }
}

// Played, the wrongly turned curve does not count as beaten, whatever the autopilot gets through
// off the laid road; turned right, the same level is beaten.
TEST(CheckLevels, PlayAgreesWithTheCheckOnAWronglyTurnedCurve) {
  // Continues the road to the right along row 18, from column 7 to column 11. Its gate at cell 194
  // and the default one at 214 make the 2 gates expected below.
  const Cells rest = {{193, "H_"}, {194, "H_GateOctagon"}, {195, "H_"}, {196, "H_"}, {197, "H_"}};
  std::string wrong = Good({{192, "TL_"}}), right = Good({{192, "TR_"}});
  // Loops over pointers so that both strings are rewritten in place. The two tables end up
  // differing in cell 192 alone, so the turn of the curve is what decides the outcome.
  for (auto& line : {&wrong, &right}) {
    std::vector<std::string> cells = LevelTable::Cells(*line);
    for (auto& [i, t] : rest) cells[i] = t;
    line->clear();
    for (size_t i = 0; i < cells.size(); ++i) *line += (i ? "," : "") + cells[i];
  }
  // The wrong table is level 1 and the right one level 2. One unbeaten level is enough for status
  // 1, although level 2 gets its perfect run.
  Result r = CheckLevels(wrong + "\n" + right, "--play");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("level 1: not beaten: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("the first at row 18 column 6 (cell 192): \"TL\" leads the path left"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("level 2: perfect run found: gates 2/2"), std::string::npos) << r.out;
}

// ---------------------------------------------------------------------------------------------
// Level codes through the binary: `level-code FILE LEVEL` prints one, `--level-code CODE` plays
// it (headless with the autopilot too); a bad code is refused before anything runs.

TEST(LevelCodes, PrintedFromAFileAndPlayedHeadless) {
  fs::path file = fs::temp_directory_path() / ("carvemoor-code-" + std::to_string(getpid()) + ".txt");
  fs::path data = fs::temp_directory_path() / ("carvemoor-code-data-" + std::to_string(getpid()));
  // Two straights longer than the first level, so decoding the printed code back to this text
  // proves that level 2 was picked.
  const std::string level = Good({{192, "V_"}, {181, "V_"}});
  // No line feed at the end, so the file holds exactly the 2 levels that the error for level 3
  // mentions.
  std::ofstream(file, std::ios::binary) << Good() + "\n" + level;
  Result code = Binary("level-code " + file.string() + " 2");
  ASSERT_EQ(code.status, 0) << code.out;
  ASSERT_EQ(code.out.rfind("cm1", 0), 0u) << code.out;
  // The code is the first line of the output, without its line feed, so it can be passed on as one
  // argument.
  const std::string c = code.out.substr(0, code.out.find('\n'));
  EXPECT_EQ(*LevelCode::Decode(c).value, level);
  // A data directory of the test's own keeps the run apart from other saved data and lets the
  // check for LevelData.txt below mean something.
  Result played = Binary("--headless --autoplay --data-dir " + data.string() + " --level-code " + c);
  EXPECT_EQ(played.status, 0) << played.out;
  EXPECT_NE(played.out.find("playing the level of a level code"), std::string::npos) << played.out;
  EXPECT_FALSE(fs::exists(data / "LevelData.txt")) << "a shared level is played, not written";

  // Level 0 is refused because levels count from 1. Dropping the last two characters of a real
  // code leaves its "cm1" start in place, so it is reported as damaged, while "nonsense" is not
  // taken for a code at all.
  struct Case {
    std::string args, error;
  } bad[] = {
      {"level-code " + file.string() + " 3", "has 2 levels, no level 3"},
      {"level-code " + file.string() + " 0", "is not a level number"},
      {"level-code /nonexistent/levels.txt 1", "carvemoor level-code: "},
      {"--headless --level-code nonsense", "carvemoor: --level-code: not a level code"},
      {"--headless --level-code " + c.substr(0, c.size() - 2), "carvemoor: --level-code: damaged level code"},
  };
  for (const Case& b : bad) {
    Result r = Binary(b.args);
    EXPECT_EQ(r.status, 2) << b.args << "\n" << r.out;
    EXPECT_NE(r.out.find(b.error), std::string::npos) << b.args << "\n" << r.out;
  }
  // Removed after the loop because its first two cases still read the file.
  fs::remove(file);
  fs::remove_all(data);
}
