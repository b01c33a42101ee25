#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/LevelCheck.h"
#include "content/GameScene.h"
#include "platform/Storage.h"
#include "tests/editor/EditorWorld.h"

using namespace cm;
using namespace cm::test;

namespace {

std::string Good(std::initializer_list<std::pair<int, std::string>> more = {}, int count = 231) {
  std::vector<std::pair<int, std::string>> cells{{225, "V_"}, {214, "V_GateSquare"}, {203, "V_"}};
  std::vector<std::string> all(static_cast<size_t>(count), "0");
  for (auto& [i, t] : cells) all[i] = t;
  for (auto& [i, t] : more) all[i] = t;
  std::string out;
  for (size_t i = 0; i < all.size(); ++i) out += (i ? "," : "") + all[i];
  return out;
}

// One table with a fault of each kind, each on a level of its own, ending with a line feed.
std::string BadTable() {
  std::vector<std::string> lines = {
      "\xEF\xBB\xBF" + Good(),
      Good({{230, "0\r"}}),
      EditorWorld::Line({{225, "V_"}, {214, "X_"}, {203, "V"}, {192, "V_GateNope"}}),
      Good({{203, "H_"}}),
      Good({{231, "V_"}}, 232),
      "",
      EditorWorld::Line({{214, "V_GateSquare"}}),
      EditorWorld::Line({{225, "V_"}, {214, "TR_GateSquare"}, {215, "H_"}}),
  };
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

const std::vector<std::string> kBadTableProblems = {
    "level 0 cell 0: byte-order mark at the start of the table (skipped on reading; write UTF-8 without it)",
    "level 1 cell 230: carriage return in \"0\\r\" (lines end with a line feed alone)",
    "level 2 cell 192: gate \"GateNope\" names no gate template",
    "level 2 cell 203: element code \"V\" without \"_\"",
    "level 2 cell 214: unknown element code \"X\"",
    "level 2: no gates",
    "level 2 cell 192: \"V\" is not on the path from the start",
    "level 2 cell 203: \"V\" is not on the path from the start",
    "level 3 cell 203: \"H\" does not join the path coming from cell 214",
    "level 4 cell 231: beyond the grid of 21 rows of 11 cells",
    "level 4 cell 231: \"V\" is not on the path from the start",
    "level 5: empty level",
    "level 6 cell 225: no path piece on the start cell",
    "level 7 cell 214: gate \"GateSquare\" on a curve: only straight pieces carry gates",
    "level 7: no gates",
};

}  // namespace

TEST(CheckLevels, EveryProblemIsNamedWithItsLevelAndCell) {
  std::vector<std::string> got;
  for (const auto& p : LevelCheck::Check(BadTable(), GameScene::GateNames())) got.push_back(LevelCheck::Format(p));
  EXPECT_EQ(got, kBadTableProblems);
}

TEST(CheckLevels, PathsThatTurnAndTheBuiltInTableAreClean) {
  // Up, right along a curve, up again: "TR" then "RT" brings the path back to +z.
  std::string turning = EditorWorld::Line(
      {{225, "V_"}, {214, "V_GateSquare"}, {203, "TR_"}, {204, "H_GateOctagon"}, {205, "RT_"}, {194, "V_"}});
  EXPECT_TRUE(LevelCheck::Check(turning, GameScene::GateNames()).empty());
  std::string table = *Storage::ReadAllText(CARVEMOOR_SOURCE_DIR "/resources/Editor/LevelPath.txt");
  for (const auto& p : LevelCheck::Check(table, GameScene::GateNames())) ADD_FAILURE() << LevelCheck::Format(p);
  // Every line but the empty last one, which advancing never reaches: sixty levels and more.
  EXPECT_EQ(LevelCheck::PlayableLevels(table).size(), static_cast<size_t>(std::count(table.begin(), table.end(), '\n')));
  EXPECT_GE(LevelCheck::PlayableLevels(table).size(), 60u);
}

TEST(CheckLevels, TheSubcommandPrintsEachProblemAndFails) {
  fs::path file = fs::temp_directory_path() / ("carvemoor-bad-levels-" + std::to_string(getpid()) + ".txt");
  std::ofstream(file, std::ios::binary) << BadTable();
  std::string out;
  FILE* p = popen((std::string(CARVEMOOR_BINARY) + " check-levels " + file.string()).c_str(), "r");
  ASSERT_TRUE(p);
  char buf[512];
  while (fgets(buf, sizeof buf, p)) out += buf;
  int status = pclose(p);
  fs::remove(file);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  for (const std::string& line : kBadTableProblems) EXPECT_NE(out.find(line + "\n"), std::string::npos) << line;
  EXPECT_NE(out.find("9 levels, 15 problems"), std::string::npos) << out;
}
