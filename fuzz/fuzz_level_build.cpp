// libFuzzer target: the real game scene, headless, builds a level from any one-line table and
// runs its first frames. The build may log what it cannot read; an error the engine caught (an
// exception out of a behaviour or a routine) or a crash is a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "fuzz/EngineCatchAborts.h"
#include "game/GameController.h"
#include "game/Vars.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

struct Game {
  cm::Engine engine;
  std::unique_ptr<cm::GameApp> app;
  Game() {
    cm::fuzz::AbortOnEngineCaughtErrors();
    app = std::make_unique<cm::GameApp>(engine);
    for (int i = 0; i < 20; ++i) engine.Frame(1.0f / 60);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game game;
  if (size > 4096) return 0;  // a level line is 11 x 21 cells; longer ones are the table fuzzer's
  std::string line(reinterpret_cast<const char*>(data), size);
  cm::Vars::currentLevel = 0;
  cm::GameController::gc->ProcessGameDataFromString(line);
  for (int i = 0; i < 20; ++i) game.engine.Frame(1.0f / 60);
  return 0;
}
