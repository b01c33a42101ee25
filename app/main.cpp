// carvemoor: the game, in a window or headless.
#include <csignal>
#include <cstdio>
#include <filesystem>

#include "app/GameApp.h"
#include "app/LevelCheck.h"
#include "app/LevelCodeCommand.h"
#include "app/Options.h"
#include "app/ViewerApp.h"
#include "app/WindowRun.h"
#include "content/GameScene.h"
#include "editor/EditorController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Storage.h"

using namespace cm;

#if defined(__SANITIZE_ADDRESS__)
// The session bus library that SDL brings up for the window keeps a block to the end. It is that
// library's own, and only its leaks are excused: a leak of the game's still fails the run.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

int main(int argc, char** argv) {
  // A file over the size limit (ulimit -f) fails its write with EFBIG, named in the error, instead
  // of killing the game mid-write.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc >= 2 && std::string(argv[1]) == "check-levels") return LevelCheck::Main(argc - 1, argv + 1);
  if (argc >= 2 && std::string(argv[1]) == "level-code") return LevelCodeCommand::Main(argc - 1, argv + 1);
  // The level table script reads the hole names from here (the names check-levels accepts).
  if (argc == 2 && std::string(argv[1]) == "list-gates") {
    for (const std::string& name : GameScene::GateNames()) std::puts(name.c_str());
    return 0;
  }
  std::string error;
  auto opts = Options::Parse(argc, argv, error);
  if (!opts) {
    std::fprintf(stderr, "carvemoor: %s\n", error.c_str());
    return 2;
  }
  if (opts->help) {
    std::fputs(Options::Help().c_str(), stdout);
    return 0;
  }
  if (!opts->dataDir.empty()) Storage::SetDataPath(opts->dataDir);
  // Made (or found unusable, and logged with its reason) at launch, not at the first save.
  Storage::persistentDataPath();
  // A write killed mid-way (the game's own temporaries) is cleared before anything is written.
  Storage::RemoveStaleTemporaries(Storage::persistentDataPath());
  if (!opts->reportPath.empty()) {
    const std::filesystem::path report(opts->reportPath);
    Storage::RemoveStaleTemporaries(report.has_parent_path() ? report.parent_path().string() : ".",
                                    {report.filename().string()});
  }
  Random::InitState(opts->seed);
  EditorController::startOpen = opts->editor;
  GameApp::sharedLevel = opts->levelLine;

#ifdef __EMSCRIPTEN__
  static  // the page's main loop runs on after main has returned
#endif
  Engine engine;
  if (!opts->headless) return RunWindowed(engine, *opts);
  if (opts->viewer) return ViewerApp::RunHeadless(engine, opts->fixedDt, opts->frames, opts->viewerFile);
  return GameApp::RunHeadless(engine, *opts);
}
