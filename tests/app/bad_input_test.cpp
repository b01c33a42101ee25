// Bad input, one table per kind: level tables the game reads, mesh files cut short, a full disk
// under every file the game writes, and a data folder it may not write. In every row the game
// goes on (or the run ends with a clear message), a log line names the file and what was wrong,
// and no file is lost or cut short.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "app/Report.h"
#include "editor/EditorController.h"
#include "game/Vars.h"
#include "motion/MainObjMovement.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Storage.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTarget.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Text.h"
#include "services/Screenshotter.h"
#include "slicing/MeshError.h"
#include "slicing/MeshSerializer.h"
#include "swipe/MouseSlice.h"
#include "tests/support/TempDir.h"

namespace cm {
namespace {

namespace fs = std::filesystem;

using cm::test::TempDir;

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

std::string RandomBytes(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

enum class Kind { Text, Missing, Directory };

struct TableRow {
  const char* name;
  Kind kind;
  std::string text;
  const char* problem;  ///< what a log line must say
};

// The level table file in the data folder, read by the real game headless: the start button must
// come, the problem be logged, and the file (or directory) be as it was.
TEST(BadInput, LevelTableFiles) {
  if (const char* env = std::getenv("CARVEMOOR_DATA_DIR"); env && *env) GTEST_SKIP() << "CARVEMOOR_DATA_DIR is set";
  std::string tenMegabyteLine = "V_GateSquare,";
  tenMegabyteLine += std::string(10 << 20, 'Z');
  std::string millionLines;
  for (int i = 0; i < 1000000; ++i) millionLines += "V_GateSquare\n";
  const TableRow rows[] = {
      {"CRLF line ends", Kind::Text, "V_,V_GateSquare,V_\r\nV_\r\n", "ends with a carriage return"},
      {"byte-order mark", Kind::Text, "\xEF\xBB\xBFV_,V_GateSquare,V_", ""},
      {"cells without _", Kind::Text, "V,V_GateSquare,TL", "no \"_\" after the element code"},
      {"unknown gate", Kind::Text, "V_,V_GateNowhere,V_GateSquare", "no gate template \"Portals/GateNowhere\""},
      {"control bytes", Kind::Text, "V_Gate\x1b[2J\a,V_GateSquare", "\\x1b[2J\\x07"},
      {"a 10 MB line", Kind::Text, tenMegabyteLine, "is not an element code"},
      {"1,000,000 lines", Kind::Text, millionLines, ""},
      {"random bytes", Kind::Text, RandomBytes(65536, 7), "is not an element code"},
      {"empty file", Kind::Text, "", ""},
      {"missing file", Kind::Missing, "", "no level file at"},
      {"directory", Kind::Directory, "", "Is a directory"},
  };
  for (const TableRow& r : rows) {
    SCOPED_TRACE(r.name);
    TempDir d;
    fs::path file = d.path / "LevelData.txt";
    if (r.kind == Kind::Text) std::ofstream(file, std::ios::binary) << r.text;
    if (r.kind == Kind::Directory) fs::create_directories(file / "inside");
    Storage::SetDataPath(d.path.string());
    Log::SetEcho(false);
    LogCapture log;
    {
      Engine engine;
      GameApp app(engine);
      Vars::customdata = true;
      Autopilot pilot(engine, app.scene());
      pilot.Step();
      bool started = pilot.WaitFor(
          [&] { return app.scene().startButton->interactable && app.scene().startButton->sceneObject()->isShownInTree(); },
          5);
      EXPECT_TRUE(started) << "the start button never came";
      EXPECT_TRUE(MainObjMovement::mom != nullptr && !MainObjMovement::mom->targetkids.empty());
    }
    Log::SetEcho(true);
    Storage::ResetDataPath();
    EXPECT_TRUE(log.Contains(file.string())) << "no log line names the file";
    EXPECT_TRUE(log.Contains(r.problem)) << "no log line says: " << r.problem;
    for (const LogLine& l : log.lines()) {
      EXPECT_EQ(l.text.find(" (in "), std::string::npos) << "the engine caught an error: " << l.text.substr(0, 200);
      EXPECT_LE(l.text.size(), 8192u) << "a log line of " << l.text.size() << " bytes";
    }
    switch (r.kind) {
      case Kind::Text: EXPECT_TRUE(Read(file) == r.text) << "the file changed"; break;
      case Kind::Directory: EXPECT_TRUE(fs::is_directory(file / "inside")); break;
      case Kind::Missing: EXPECT_FALSE(fs::exists(file)) << "a file was made"; break;
    }
  }
}

// A mesh file cut at every length is refused with a reason, never read in part.
TEST(BadInput, MeshFilesTruncatedAtEveryLength) {
  Mesh m;
  for (int i = 0; i < 8; ++i) {
    m.vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    m.normals.push_back(m.vertices.back().normalized());
    m.uv.push_back({(i & 1) ? 1.0f : 0.0f, (i & 2) ? 1.0f : 0.0f});
    m.tangents.push_back({1, 0, 0, 1});
  }
  m.triangles = {0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5};
  m.RecalculateBounds();
  std::vector<uint8_t> bytes = MeshSerializer::WriteMesh(&m, true);
  ASSERT_EQ(MeshSerializer::ReadMesh(bytes).vertexCount(), 8);
  for (size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE("first " + std::to_string(n) + " of " + std::to_string(bytes.size()) + " bytes");
    try {
      MeshSerializer::ReadMesh(std::span<const uint8_t>(bytes.data(), n));
      ADD_FAILURE() << "a cut-short file was read";
    } catch (const MeshError& e) {
      EXPECT_GT(std::strlen(e.what()), 10u);
    }
  }
}

// ENOSPC at the write of each file the game writes: the error names the file and the reason, and
// the file written before is whole.
TEST(BadInput, FullDiskUnderEveryFileTheGameWrites) {
  TempDir d;
  Log::SetEcho(false);
  struct Row {
    const char* name;
    fs::path file;
    std::function<void(std::string& error)> write;  ///< the game's own write; sets what it reported
  };
  const fs::path report = d.path / "report.json";
  const fs::path mesh = d.path / "cached.mesh";
  const fs::path shot = d.path / "Assets" / "Resources" / "screenshot0000.png";
  fs::create_directories(shot.parent_path());
  Storage::SetDataPath(d.path.string());
  Mesh cube;
  cube.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  cube.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  cube.uv = {{0, 0}, {1, 0}, {0, 1}};
  cube.triangles = {0, 1, 2};
  cube.RecalculateBounds();
  const Row rows[] = {
      {"run report", report,
       [&](std::string& error) { Report::Write(report.string(), Report::Build({}, 3, {"x"}, 1, 1), error); }},
      {"cached mesh", mesh,
       [&](std::string& error) {
         LogCapture log;
         MouseSlice::CacheItem("cached.mesh", cube);
         error = log.lines().empty() ? "" : log.lines().back().text;
       }},
      {"screenshot", shot,
       [&](std::string& error) {
         fs::path old = fs::current_path();
         fs::current_path(d.path);
         {
           Engine engine;
           SceneObject* cam = SceneObject::Create("Main Camera");
           cam->tag = "MainCamera";
           cam->AddBehaviour<Camera>();
           auto* shots = SceneObject::Create("shots")->AddBehaviour<Screenshotter>();
           shots->renderTexture = std::make_shared<RenderTarget>(8, 8);
           LogCapture log;
           shots->TakeScreenshot();
           engine.Frame(0.02f);
           for (const LogLine& l : log.lines())
             if (l.level == LogLevel::Error) error = l.text;
         }
         fs::current_path(old);
       }},
      {"level table file (the editor's save)", d.path / "LevelData.txt",
       [&](std::string& error) {
         Engine engine;
         GameApp app(engine);
         engine.Frame(1.0f / 60);
         app.editor().editor->SaveMap();
         error = app.editor().message->text;
       }},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    std::string error;
    r.write(error);  // a first write succeeds
    ASSERT_TRUE(fs::exists(r.file)) << error;
    const std::string before = Read(r.file);
    ASSERT_FALSE(before.empty());
    Storage::failStep = [](Storage::WriteStep s) { return s == Storage::WriteStep::Write; };
    Storage::injectedErrno = ENOSPC;
    error.clear();
    r.write(error);
    Storage::failStep = nullptr;
    Storage::injectedErrno = EIO;
    EXPECT_NE(error.find(r.file.filename().string()), std::string::npos) << error;
    EXPECT_NE(error.find("No space left on device"), std::string::npos) << error;
    EXPECT_EQ(Read(r.file), before) << "the file was cut short";
    int files = 0;
    for (auto& e : fs::recursive_directory_iterator(d.path)) files += e.is_regular_file();
    EXPECT_EQ(files, &r - rows + 1) << "a temporary file is left";
  }
  Storage::ResetDataPath();
  Log::SetEcho(true);
}

// As a user who may not write the data folder: the game plays, the report that cannot go there
// is refused with the folder's reason and exit status 2, and a data folder that cannot be made
// is named with its own reason.
TEST(BadInput, ReadOnlyDataFolderAsAnotherUser) {
  if (geteuid() != 0 || access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "needs root and setpriv to run as nobody";
  TempDir d;
  fs::path ro = d.path / "ro";
  fs::create_directories(ro);
  std::ofstream(ro / "LevelData.txt") << "V_,V_GateSquare";
  fs::permissions(ro, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                          fs::perms::others_exec);
  struct Row {
    std::string args;
    int status;
    std::string message;
  } rows[] = {
      {"--headless --autoplay --levels 1 --data-dir " + ro.string() + " --report " + (ro / "report.json").string(), 2,
       "cannot write " + (ro / "report.json").string() + ": Permission denied"},
      {"--headless --frames 30 --data-dir " + (ro / "sub").string(), 0,
       "cannot create the data folder " + (ro / "sub").string() + ": Permission denied"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.args);
    fs::path out = d.path / "out.txt";
    std::string cmd = "cd " + d.path.string() + " && CARVEMOOR_RESOURCES=" CARVEMOOR_SOURCE_DIR "/resources " +
                      "ASAN_OPTIONS=detect_leaks=0 setpriv --reuid=65534 --regid=65534 --clear-groups " +
                      CARVEMOOR_BINARY + " " + r.args + " > " + out.string() + " 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << Read(out);
    EXPECT_EQ(WEXITSTATUS(status), r.status) << Read(out);
    EXPECT_NE(Read(out).find(r.message), std::string::npos) << Read(out);
    EXPECT_EQ(Read(ro / "LevelData.txt"), "V_,V_GateSquare");
    EXPECT_FALSE(fs::exists(ro / "report.json"));
  }
}

}  // namespace
}  // namespace cm
