// The viewer scene headless, driven through the input queue the way the window drives it:
// choosing, cutting through the game's swipe line and dispatch, the readout, the pieces offered
// afterwards, the bounds key, and mesh files good and bad.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "app/ViewerApp.h"
#include "content/MeshBuilder.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/MeshHolder.h"
#include "platform/core/Screen.h"
#include "platform/core/Storage.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/widgets/Dropdown.h"
#include "platform/widgets/LayoutRect.h"
#include "platform/widgets/Text.h"
#include "slicing/MeshSerializer.h"
#include "slicing/VolumeCalculation.h"
#include "viewer/CameraOrbit.h"
#include "viewer/CuttingBench.h"
#include "viewer/DebugDrawView.h"
#include "viewer/ObjectManager.h"

#ifndef CARVEMOOR_BINARY
#error "CARVEMOOR_BINARY must name the game executable"
#endif

namespace cm {
namespace {

namespace fs = std::filesystem;
// Runs a whole ViewerApp on an Engine without a window: the tests queue pointer and key input,
// advance frames, then compare the dropdown, the readout, the container's child and its mesh. Open
// has to come before anything that goes through h(), because app is empty until then. Input goes
// in ahead of the frame that should act on it, so the helpers for swiping and choosing run the
// frames themselves. The bad-file test builds a fresh Engine and viewer per case, and the last
// test starts the game executable as a child process.
constexpr float kDt = 1.0f / 60;

class Bench : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    // The swipes mix projected points with offsets in pixels, so the picture size has to be fixed
    // before a viewer exists. The fixture has a method called Screen too, but a name before :: is
    // looked up among types and namespaces, so this reaches the platform class.
    Screen::SetSize(540, 960);
    // The process id keeps test programs that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("carvemoor-viewer-" + std::to_string(getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The viewer goes first, while the engine it was built on is still alive and its files are
    // still on disk.
    app.reset();
    Log::SetEcho(true);
    fs::remove_all(dir);
  }
  // An empty path opens the viewer with its built-in objects alone. The three frames let the scene
  // start up before a test looks at it.
  void Open(const std::string& file = "") {
    app = std::make_unique<ViewerApp>(engine, file);
    Frames(3);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kDt);
  }
  const ViewerScene::Handles& h() const { return app->scene(); }
  // Null when the container is empty, so tests assert on it before they use the object.
  // Triangles() does not check.
  SceneObject* Shown() const {
    const auto& kids = h().container->children();
    return kids.empty() ? nullptr : kids.front()->sceneObject();
  }
  Vector2 Screen(Vector3 world) const {
    Vector3 p = h().camera->WorldToScreen(world);
    return {p.x, p.y};
  }
  // A left-button drag in `steps` frames.
  void Swipe(Vector2 from, Vector2 to, int steps = 8) {
    // Moving to the start before pressing keeps an earlier pointer position from becoming part of
    // the stroke.
    Input::QueuePointerMove(from);
    Input::QueuePointerDown(from, 0);
    engine.Frame(kDt);
    for (int i = 1; i <= steps; ++i) {
      // The cast matters: i / steps in integers would stay 0 until the last step. With 8 steps, a
      // 400-pixel stroke advances 50 pixels a frame.
      Input::QueuePointerMove(from + (to - from) * (static_cast<float>(i) / steps));
      engine.Frame(kDt);
    }
    Input::QueuePointerUp(to, 0);
    engine.Frame(kDt);
  }
  // Looks the entry up by its text because indices shift: a mesh file is put in front and cut
  // pieces are added at the end. The frames after SetValue give the swap of the shown object time
  // to finish.
  void Choose(const std::string& name) {
    Dropdown* d = h().dropdown;
    for (int i = 0; i < static_cast<int>(d->options.size()); ++i)
      if (d->options[i].text == name) {
        d->SetValue(i);
        Frames(2);
        return;
      }
    // FAIL returns from this helper, not from the calling test, which carries on with the old
    // object shown.
    FAIL() << "no option " << name;
  }
  int Triangles() const { return static_cast<int>(Shown()->GetBehaviour<MeshHolder>()->commonMesh->triangles.size() / 3); }
  std::string WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    fs::path p = dir / name;
    std::string error;
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this method
    // returns the path.
    EXPECT_TRUE(Storage::WriteAllBytes(p.string(), bytes, &error)) << error;
    return p.string();
  }

  Engine engine;
  // Declared after the engine and so destroyed before it, even without the reset in TearDown.
  std::unique_ptr<ViewerApp> app;
  fs::path dir;
};

TEST_F(Bench, OffersTheBlockEveryHoleShapeAndAnIcosphereAndShowsTheFirst) {
  Open();
  const auto& opts = h().dropdown->options;
  // Three is the least that gives a block, one hole shape and the icosphere; the loop below skips
  // the first and last entries.
  ASSERT_GE(opts.size(), 3u);
  EXPECT_EQ(opts.front().text, "Block");
  EXPECT_EQ(opts.back().text, "Icosphere");
  for (size_t i = 1; i + 1 < opts.size(); ++i) EXPECT_NE(opts[i].text.find(" block"), std::string::npos) << opts[i].text;
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Shown()->name, "Block");
  EXPECT_EQ(h().dropdown->captionText->text, "Block");
  Choose("Icosphere");
  EXPECT_EQ(Shown()->name, "Icosphere");
  EXPECT_EQ(h().container->children().size(), 1u);
}

TEST_F(Bench, ASwipeAcrossTheObjectCutsItAndReportsBothHalves) {
  Open();
  // Created after Open, so that the checks below concern the cut and not the building of the
  // scene.
  LogCapture log;
  const int before = Triangles();
  // Across the cube's upper part, as seen: a horizontal line a quarter above its centre.
  const Vector2 c = Screen(Vector3::zero());
  const Vector2 up = Screen(Vector3(0, 0.25f, 0));
  Swipe({c.x - 200, up.y}, {c.x + 200, up.y});
  Frames(2);

  std::smatch m;
  const std::string text = h().readout->text;
  // The groups are kept volume, kept triangles, dropped volume and dropped triangles. The match
  // keeps iterators into text, so text must be a named string that outlives m.
  ASSERT_TRUE(std::regex_match(text, m, std::regex(R"(kept: volume ([0-9.]+), (\d+) triangles / dropped: volume ([0-9.]+), (\d+) triangles)")))
      << text;
  const float kept = std::stof(m[1]), dropped = std::stof(m[3]);
  EXPECT_NEAR(kept + dropped, 1.0f, 0.01f) << "the halves make up the unit cube";
  // The exact split is left open; the test asks that the kept piece is the larger and the dropped
  // one more than a sliver.
  EXPECT_GT(kept, dropped);
  EXPECT_GT(dropped, 0.05f);
  EXPECT_EQ(log.Count("cut: " + text), 1);
  EXPECT_FALSE(log.Contains("GameController", LogLevel::Error)) << "the bench needs no game controller";
  for (const auto& l : log.lines()) EXPECT_NE(l.level, LogLevel::Error) << l.text;

  // The shown object is the kept piece, with the readout's triangle count.
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Triangles(), std::stoi(m[2]));
  EXPECT_GT(Triangles(), before);
  EXPECT_NEAR(VolumeCalculation::Calc(*Shown()->GetBehaviour<MeshHolder>()->commonMesh), kept, 0.001f);

  // Both pieces are offered; choosing one shows it whole, and a second cut replaces them.
  const auto& opts = h().dropdown->options;
  ASSERT_GE(opts.size(), 2u);
  EXPECT_EQ(opts[opts.size() - 2].text, CuttingBench::kKeptName);
  EXPECT_EQ(opts.back().text, CuttingBench::kDroppedName);
  // The list length with two pieces in it. After the second cut it must be the same, not two
  // longer.
  const size_t count = opts.size();
  Choose(CuttingBench::kDroppedName);
  EXPECT_EQ(Shown()->name, CuttingBench::kDroppedName);
  EXPECT_EQ(Triangles(), std::stoi(m[4]));
  EXPECT_NEAR(VolumeCalculation::Calc(*Shown()->GetBehaviour<MeshHolder>()->commonMesh), dropped, 0.001f);

  // The dropped piece is on show at this point, so the whole block is brought back before the
  // second cut.
  Choose("Block");
  const Vector2 right = Screen(Vector3(0.25f, 0, 0));
  Swipe({right.x, c.y + 250}, {right.x, c.y - 250});
  Frames(2);
  EXPECT_EQ(h().dropdown->options.size(), count);
  // An unchanged option count would also result if the second swipe had cut nothing; the new
  // readout rules that out.
  EXPECT_NE(h().readout->text, text);
}

TEST_F(Bench, ASwipeBesideTheObjectCutsNothing) {
  Open();
  const Vector2 c = Screen(Vector3::zero());
  const std::string hint = h().readout->text;
  Swipe({c.x - 250, c.y + 300}, {c.x + 250, c.y + 300});
  Frames(2);
  // Two triangles for each of the six faces of the uncut cube.
  EXPECT_EQ(Triangles(), 12);
  EXPECT_EQ(h().readout->text, hint);
  EXPECT_EQ(h().dropdown->options.back().text, "Icosphere");
}

TEST_F(Bench, TheBoundsKeyShowsTwelveEdgesAndHidesThemAgain) {
  Open();
  EXPECT_EQ(h().debugView->shownLines(), 0);
  for (int expected : {12, 0, 12}) {
    // Press and release get a frame each, so every pass of the loop is a new press and toggles the
    // box once.
    Input::QueueKey(Key::B, true);
    engine.Frame(kDt);
    Input::QueueKey(Key::B, false);
    engine.Frame(kDt);
    EXPECT_EQ(h().debugView->shownLines(), expected);
    int drawn = 0;
    for (Transform* t : h().debugView->transform()->children())
      if (auto* lr = t->sceneObject()->GetBehaviour<LineRenderer>(); lr && lr->positionCount() == 2) {
        ++drawn;
        EXPECT_EQ(lr->startColor, Color::yellow());
      }
    EXPECT_EQ(drawn, expected);
  }
}

TEST_F(Bench, AMeshFileIsOfferedFirstUnderItsName) {
  // The triangle has base 1 and height 1, so its area is 0.5; at depth 1 the volume checked at the
  // end is 0.5.
  auto mesh = MeshBuilder::Prism({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0, 0.5f}}, 1.0f);
  const std::string path = WriteFile("wedge.mesh", MeshSerializer::WriteMesh(mesh.get(), true));
  Open(path);
  EXPECT_EQ(h().dropdown->options.front().text, "wedge.mesh");
  EXPECT_EQ(h().dropdown->options[1].text, "Block");
  ASSERT_TRUE(Shown());
  EXPECT_EQ(Shown()->name, "wedge.mesh");
  EXPECT_EQ(Triangles(), static_cast<int>(mesh->triangles.size() / 3));
  EXPECT_NEAR(VolumeCalculation::Calc(*Shown()->GetBehaviour<MeshHolder>()->commonMesh), 0.5f, 0.001f);
}

TEST_F(Bench, ABadMeshFileIsReportedOnScreenAndInTheLog) {
  auto cube = MeshBuilder::Cube();
  std::vector<uint8_t> good = MeshSerializer::WriteMesh(cube.get(), true);
  std::vector<uint8_t> badFormat = good;
  // One changed byte in an otherwise good file makes the reader refuse the vertex format.
  badFormat[4] = 16;
  struct Case {
    const char* what;
    std::string path;
    const char* says;
  };
  const Case cases[] = {
      {"missing", (dir / "none.mesh").string(), "No such file or directory"},
      {"empty", WriteFile("empty.mesh", {}), "Invalid mesh file!"},
      {"truncated", WriteFile("cut.mesh", std::vector<uint8_t>(good.begin(), good.begin() + 40)), "Unexpected end of mesh data"},
      {"bad format", WriteFile("format.mesh", badFormat), "Invalid vertex format in the mesh data!"},
      {"a folder", dir.string(), "is a folder, not a mesh file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh engine and viewer keep the readout, options and log of one case out of the next.
    Engine own;
    LogCapture log;
    ViewerApp viewer(own, c.path);
    for (int i = 0; i < 3; ++i) own.Frame(kDt);
    const std::string shown = viewer.scene().readout->text;
    EXPECT_NE(shown.find(c.path), std::string::npos) << shown;
    EXPECT_NE(shown.find(c.says), std::string::npos) << shown;
    EXPECT_TRUE(log.Contains(shown, LogLevel::Error)) << "the same line goes to the log";
    // The built-in objects are still there, the first one shown.
    EXPECT_EQ(viewer.scene().dropdown->options.front().text, "Block");
    const auto& kids = viewer.scene().container->children();
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(kids.front()->sceneObject()->name, "Block");
  }
}

TEST_F(Bench, TheProgramOpensABadFileHeadlessAndExitsCleanly) {
  const std::string path = WriteFile("junk.mesh", {1, 2, 3, 4, 5, 6, 7, 8});
  const fs::path err = dir / "stderr.txt";
  const std::string cmd = std::string(CARVEMOOR_BINARY) + " --headless --viewer " + path + " --frames 3 2>" + err.string();
  const int status = std::system(cmd.c_str());
  // std::system returns a wait status, and the exit code in it has meaning only if the process
  // ended by exiting.
  ASSERT_TRUE(WIFEXITED(status));
  // An unreadable mesh is reported on stderr but does not make the run fail.
  EXPECT_EQ(WEXITSTATUS(status), 0);
  auto text = Storage::ReadAllText(err.string());
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("error: Viewer: not a mesh file: " + path), std::string::npos) << *text;
  EXPECT_NE(text->find("ran the viewer 3 frames headless"), std::string::npos) << *text;
}

}  // namespace
}  // namespace cm
