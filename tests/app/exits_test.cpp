// The game binary headless: its flags do what the README says, and every way a run can end
// leaves a clean state behind: a signal ends it with a report, a file over the size limit fails
// as a write, and the temporaries of a killed write are gone at the next start.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/WindowDriver.h"
#include "tests/support/TempDir.h"

namespace cm {
namespace {

namespace fs = std::filesystem;
using window::GameProcess;
using window::ReadFile;
using window::Sleep;

using cm::test::TempDir;

// The game run by the shell in `dir` with its data folder there, its output read through a pipe
// (a file size limit set in `before` does not cut it short).
struct GameRun {
  int status = -1;  ///< exit code, -1 when killed by a signal
  std::string out;
};
GameRun RunGame(const fs::path& dir, const std::string& args, const std::string& before = "") {
  std::string cmd = "cd " + dir.string() + " && " + before + " CARVEMOOR_DATA_DIR=" + (dir / "data").string() +
                    " CARVEMOOR_RESOURCES=" CARVEMOOR_SOURCE_DIR "/resources " CARVEMOOR_BINARY " " + args + " 2>&1";
  GameRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
  const int status = pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

nlohmann::json ReadJson(const fs::path& p) {
  std::ifstream f(p);
  return nlohmann::json::parse(f, nullptr, false);
}

std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The flags a headless run used to drop: each row's exit status, a line of its output, and what
// its report must hold.
TEST(CommandLine, HeadlessRunsKeepTheirFlags) {
  struct Row {
    std::string args;
    int status;
    std::string says;  ///< in the output
    std::function<void(const nlohmann::json&)> report;  ///< nullptr: no report is written
  } rows[] = {
      {"--headless --autoplay --autoplay-miss --levels 1 --report r.json", 1, "0/1 levels completed",
       [](const nlohmann::json& r) {
         ASSERT_EQ(r["levels"].size(), 1u);
         EXPECT_EQ(r["levels"][0]["collided"], true);
         EXPECT_EQ(r["levels"][0]["completed"], false);
         EXPECT_EQ(r["levels"][0]["gates_passed"], 0);
       }},
      {"--headless --autoplay --frames 10 --levels 2 --report r.json", 1, "(interrupted)",
       [](const nlohmann::json& r) {
         EXPECT_EQ(r["interrupted"], true);
         EXPECT_TRUE(r["levels"].empty());
         EXPECT_NEAR(r["simulated_seconds"].get<double>(), 10.0 / 60, 1e-6);  // ten frames, not two levels
       }},
      {"--headless --autoplay --frames 100000 --levels 1 --report r.json", 0, "1/1 levels completed",
       [](const nlohmann::json& r) {
         EXPECT_EQ(r["interrupted"], false);
         EXPECT_EQ(r["levels"].size(), 1u);
       }},
      {"--headless --screenshot-after 5 shot.png", 2, "--screenshot-after: pictures need a window", nullptr},
      {"--headless --screenshot-on cut shot.png", 2, "--screenshot-on: pictures need a window", nullptr},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.args);
    TempDir d;
    GameRun run = RunGame(d.path, r.args);
    EXPECT_EQ(run.status, r.status) << run.out;
    EXPECT_NE(run.out.find(r.says), std::string::npos) << run.out;
    EXPECT_FALSE(fs::exists(d.path / "shot.png"));
    if (!r.report) {
      EXPECT_FALSE(fs::exists(d.path / "r.json"));
      continue;
    }
    nlohmann::json report = ReadJson(d.path / "r.json");
    ASSERT_FALSE(report.is_discarded()) << run.out;
    r.report(report);
  }
}

// SIGTERM and SIGINT mid-run: the headless run stops as the window run does when it is closed,
// with exit status 1 and, when asked for, a whole report that says it was interrupted.
TEST(CommandLine, SignalsEndAHeadlessRunWithAReport) {
  struct Row {
    int sig;
    std::vector<std::string> args;
    const char* name;
  } rows[] = {
      {SIGTERM, {"--headless", "--autoplay", "--levels", "3", "--fixed-dt", "0.001", "--report", "r.json"}, "SIGTERM"},
      {SIGINT, {"--headless", "--autoplay", "--levels", "3", "--fixed-dt", "0.001", "--report", "r.json"}, "SIGINT"},
      {SIGTERM, {"--headless", "--frames", "4000000"}, "SIGTERM"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    TempDir d;
    const fs::path log = d.path / "log.txt";
    GameProcess game(r.args, log, d.path, {{"CARVEMOOR_DATA_DIR", (d.path / "data").string()}});
    ASSERT_TRUE(game.started());
    // Once the game has built its first level it is in its frame loop.
    for (int i = 0; i < 600 && ReadFile(log).find("CreateLaneParent") == std::string::npos; ++i) Sleep(0.05);
    ASSERT_NE(ReadFile(log).find("CreateLaneParent"), std::string::npos) << ReadFile(log);
    Sleep(0.2);
    kill(game.pid(), r.sig);
    const int status = game.Wait(30);
    EXPECT_EQ(status, 1) << ReadFile(log);
    EXPECT_NE(ReadFile(log).find(std::string("carvemoor: ") + r.name), std::string::npos) << ReadFile(log);
    if (r.args[1] != "--autoplay") continue;
    nlohmann::json report = ReadJson(d.path / "r.json");
    ASSERT_FALSE(report.is_discarded());
    EXPECT_EQ(report["interrupted"], true);
    EXPECT_LT(report["levels"].size(), 3u);
  }
}

// Under a file size limit of 0 the report's write fails as a write: no SIGXFSZ death, exit 2, a
// line that says why, the previous report whole and no temporary left beside it.
TEST(CommandLine, ReportOverTheFileSizeLimitFailsAsAWrite) {
  TempDir d;
  const std::string old = "{\"previous\": true}\n";
  std::ofstream(d.path / "r.json") << old;
  GameRun run = RunGame(d.path, "--headless --autoplay --levels 1 --report r.json", "ulimit -f 0 &&");
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_NE(run.out.find("the report file: cannot write " + std::string("r.json") + ": File too large"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(ReadFile(d.path / "r.json"), old);
  EXPECT_EQ(FilesIn(d.path), (std::vector<std::string>{"data", "r.json"}));
}

// The temporaries a killed write left, of the game's own files whose process is gone, are removed
// at start with a log line; a live process's, a stranger's and a look-alike's are left alone.
TEST(CommandLine, StaleTemporariesOfTheGamesOwnFilesAreRemovedAtStart) {
  TempDir d;
  // A process that has ended (and been reaped): its number names no process now.
  pid_t dead = fork();
  if (dead == 0) _exit(0);
  waitpid(dead, nullptr, 0);
  const std::string gone = std::to_string(dead), alive = std::to_string(getpid());
  const fs::path data = d.path / "data", reports = d.path / "reports";
  fs::create_directories(data);
  fs::create_directories(reports);
  struct Row {
    fs::path file;
    bool removed;
  } rows[] = {
      {data / ("LevelData.txt.tmp" + gone), true},
      {data / ("LevelData.txt.bak.tmp" + gone), true},
      {data / ("LevelData.txt.bak5.tmp" + gone), true},
      {data / ("progress.json.tmp" + gone), true},
      {reports / ("r.json.tmp" + gone), true},
      {data / ("LevelData.txt.tmp" + alive), false},  // a write in progress elsewhere
      {data / ("notes.txt.tmp" + gone), false},       // not a file of the game's
      {data / ("r.json.tmp" + gone), false},          // the report's name, but not the report's folder
      {data / "LevelData.txt.tmpx1", false},
      {data / "LevelData.txt.tmp", false},
  };
  for (const Row& r : rows) std::ofstream(r.file) << "half a write";
  GameRun run = RunGame(d.path, "--headless --autoplay --levels 1 --report " + (reports / "r.json").string());
  EXPECT_EQ(run.status, 0) << run.out;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.file.string());
    EXPECT_EQ(fs::exists(r.file), !r.removed);
    const bool logged = run.out.find("removed " + r.file.string() + ",") != std::string::npos;
    EXPECT_EQ(logged, r.removed) << run.out;
  }
  EXPECT_EQ(ReadJson(reports / "r.json")["levels"].size(), 1u);
}

// A rename is kept by the folder: after the report replaces the old one, the folder is flushed
// too (seen in the system calls), so a power cut cannot bring back the old report.
TEST(CommandLine, ReplacedReportIsFollowedByAFlushOfItsFolder) {
  if (std::system("strace -V > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs strace";
  TempDir d;
  std::ofstream(d.path / "r.json") << "{}";
  GameRun run = RunGame(d.path, "--headless --autoplay --levels 1 --report " + (d.path / "r.json").string(),
                        "ASAN_OPTIONS=detect_leaks=0 strace -f -o " + (d.path / "calls.txt").string() + " -e trace=openat,fsync,rename env");
  if (run.out.find("PTRACE") != std::string::npos || !fs::exists(d.path / "calls.txt"))
    GTEST_SKIP() << "strace cannot trace here: " << run.out.substr(0, 200);
  ASSERT_EQ(run.status, 0) << run.out;
  std::ifstream calls(d.path / "calls.txt");
  const std::string folderOpen = "openat(AT_FDCWD, \"" + d.path.string() + "\", O_RDONLY|O_CLOEXEC|O_DIRECTORY) = ";
  bool renamed = false;
  std::string fd;
  for (std::string line; std::getline(calls, line);) {
    // strace pads the result into a column: "fsync(3)          = 0".
    const bool ok = line.size() > 4 && line.compare(line.size() - 4, 4, " = 0") == 0;
    if (ok && line.find("rename(") != std::string::npos && line.find("r.json\")") != std::string::npos) renamed = true;
    if (renamed && fd.empty() && line.find(folderOpen) != std::string::npos) fd = line.substr(line.rfind(' ') + 1);
    if (ok && !fd.empty() && line.find("fsync(" + fd + ")") != std::string::npos) return;
  }
  ADD_FAILURE() << "renamed: " << renamed << ", folder opened as fd '" << fd << "' but no fsync of it\n"
                << ReadFile(d.path / "calls.txt").substr(0, 4000);
}

}  // namespace
}  // namespace cm
