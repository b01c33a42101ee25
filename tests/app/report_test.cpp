// The run report: its keys, the speed-up, and a clear error when the file cannot be written.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "app/Report.h"
#include "game/LevelTable.h"
#include "platform/core/Storage.h"

namespace cm {
namespace {

// Feeds two hand-built level results through Report::Build and checks the JSON key by key, then
// writes it to disk and parses it back. The literal fields and totals are chosen here, while the
// difficulty numbers come from LevelDifficulty::Measure, so those are compared with the measured
// struct.
TEST(RunReport, CarriesEveryLevelTheTotalsAndTheSpeedUp) {
  Autopilot::LevelResult a;
  a.level = 0;
  a.gates = 2;
  a.gatesPassed = 2;
  a.scores = {300, 300};
  a.finalScore = 1;
  a.bonusDiamonds = 200;
  a.crownsCollected = 2;
  a.cuts = 8;
  a.frames = 1200;
  a.completed = true;
  // Up the start column with a square hole on the third cell.
  std::vector<LevelTable::GridCell> cells(21 * 11);
  // Cells are stored row by row, 11 to a row, so row 18 in column 5 is index 18 * 11 + 5 = 203.
  // Five cells are filled, rows 20 down to 16, and only the third carries a gate.
  for (int row = 20; row >= 16; --row) cells[row * 11 + 5] = {"V", row == 18 ? "GateSquare" : ""};
  a.difficulty = LevelDifficulty::Measure(LevelTable::WriteLine(cells), 5);
  ASSERT_EQ(a.difficulty.gates.size(), 1u);
  // Copied only after the difficulty is measured, so both levels carry the same gate data.
  Autopilot::LevelResult b = a;
  b.level = 1;
  b.collided = true;
  b.completed = false;
  b.failures = {"touched the wall of gate 1 in attempt 1"};
  auto r = Report::Build({a, b}, 200, {"Level Started", "Level Complete"}, 40.0, 0.05);
  ASSERT_EQ(r["levels"].size(), 2u);
  // contains() looks without inserting, whereas operator[] on this mutable JSON would add a
  // missing key as null.
  for (const char* key : {"level", "gates", "gates_passed", "collided", "scores", "final_score", "bonus_diamonds",
                          "crowns_collected", "cuts", "frames"})
    EXPECT_TRUE(r["levels"][0].contains(key)) << key;
  // The level's measure beside the cuts made, and per gate.
  EXPECT_EQ(r["levels"][0]["planned_cuts"], 4);
  EXPECT_FLOAT_EQ(r["levels"][0]["slack"].get<float>(), a.difficulty.slack);
  EXPECT_FLOAT_EQ(r["levels"][0]["seconds_per_cut"].get<float>(), a.difficulty.secondsPerCut);
  ASSERT_EQ(r["levels"][0]["gate_difficulty"].size(), 1u);
  const auto& gate = r["levels"][0]["gate_difficulty"][0];
  EXPECT_EQ(gate["shape"], "GateSquare");
  EXPECT_EQ(gate["cuts"], 4);
  EXPECT_FLOAT_EQ(gate["seconds"].get<float>(), a.difficulty.gates[0].seconds);
  // The gate's time is spread over its 4 cuts.
  EXPECT_FLOAT_EQ(gate["seconds"].get<float>() / 4, gate["seconds_per_cut"].get<float>());
  EXPECT_EQ(r["levels"][1]["level"], 1);
  EXPECT_EQ(r["levels"][1]["collided"], true);
  EXPECT_EQ(r["levels"][0]["scores"], nlohmann::json::array({300.0, 300.0}));
  // The total is the argument passed to Build, not a sum: both levels hold 200 bonus diamonds,
  // which would add up to 400.
  EXPECT_EQ(r["diamonds"], 200);
  EXPECT_EQ(r["events"], nlohmann::json::array({"Level Started", "Level Complete"}));
  // 40.0 / 0.05 = 800.
  EXPECT_DOUBLE_EQ(r["speedup"].get<double>(), 800.0);
  EXPECT_DOUBLE_EQ(Report::Build({}, 0, {}, 1.0, 0.0)["speedup"].get<double>(), 0.0);  // no time, no ratio

  std::string path = ::testing::TempDir() + "carvemoor_report_test.json";
  std::string error;
  ASSERT_TRUE(Report::Write(path, r, error)) << error;
  std::ifstream f(path);
  EXPECT_EQ(nlohmann::json::parse(f), r);
  std::filesystem::remove(path);

  // The folder does not exist, so the write must fail and the error must name the path.
  EXPECT_FALSE(Report::Write("/nonexistent-dir/report.json", r, error));
  EXPECT_NE(error.find("/nonexistent-dir/report.json"), std::string::npos);
}

// A full disk while the report is written leaves the previous report whole and valid.
TEST(RunReport, FailedWriteKeepsThePreviousReportAndSaysWhy) {
  std::string path = ::testing::TempDir() + "carvemoor_report_full.json";
  std::string error;
  auto before = Report::Build({}, 7, {"Level Started"}, 1.0, 1.0);
  ASSERT_TRUE(Report::Write(path, before, error)) << error;
  // Only the Write step fails. The hook is static, so it stays in force for later writes in this
  // process until cleared.
  Storage::failStep = [](Storage::WriteStep s) { return s == Storage::WriteStep::Write; };
  Storage::injectedErrno = ENOSPC;
  // The result is kept in a variable so the hook is cleared before anything is checked.
  bool written = Report::Write(path, Report::Build({}, 9, {}, 2.0, 1.0, true), error);
  Storage::failStep = nullptr;
  Storage::injectedErrno = EIO;
  EXPECT_FALSE(written);
  EXPECT_EQ(error, "the report file: cannot write " + path + ": No space left on device");
  std::ifstream f(path);
  // Still the report with 7 diamonds, not the refused one with 9.
  EXPECT_EQ(nlohmann::json::parse(f), before);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace cm
