/*
 * Builds the game into an engine and runs it without a window, either for a number of frames or
 * under an autopilot. Construction first puts the process-wide statics back to their defaults,
 * then loads progress, installs the services and physics, and builds the scene and editor on top.
 * Since that state is shared, building a second GameApp wipes what the first one was using. An
 * autopilot run turns its level results into a summary line, a JSON report and the exit code.
 */
#include "app/GameApp.h"

#include <chrono>
#include <algorithm>
#include <cstdio>

#include "app/Autopilot.h"
#include "app/HeadlessStop.h"
#include "app/Options.h"
#include "app/Report.h"
#include "game/Vars.h"
#include "platform/core/Log.h"

#include "editor/EditorController.h"
#include "game/DetectPassInAdvance.h"
#include "game/GameController.h"
#include "game/Progress.h"
#include "game/Vars.h"
#include "motion/MotionHooks.h"
#include "platform/bullet/BulletPhysics.h"
#include "platform/core/Input.h"
#include "platform/core/SingleInstance.h"
#include "platform/core/Time.h"
#include "platform/services/LocalAdService.h"
#include "platform/services/LocalAppEventsService.h"
#include "platform/services/LocalAttributionService.h"
#include "platform/widgets/WidgetInput.h"
#include "services/Analytics.h"
#include "swipe/ScreenLineRenderer.h"

namespace cm {

// Built from plain pointers: GameApp owns the services, and they must outlive these scopes.
struct GameApp::Scopes {
  AppEventsService::Scope events;
  AdService::Scope ads;
  AttributionService::Scope attribution;
  Scopes(AppEventsService* e, AdService* a, AttributionService* t) : events(e), ads(a), attribution(t) {}
};

// Also drops logAppEvent, so a hook put there before this call is lost.
void GameApp::ResetStatics() {
  Vars::ResetToDefaults();
  Progress::ResetToDefaults();
  GameController::ResetStatics();
  EditorController::ResetStatics();
  GameController::logAppEvent = nullptr;
  MotionHooks::Reset();
  SingleInstanceRegistry::ResetAll();
  DetectPassInAdvance::collided = false;
  ScreenLineRenderer::startT = nullptr;
  ScreenLineRenderer::endT = nullptr;
  Time::Reset();
  Input::Reset();
  WidgetInput::Reset();
}

GameApp::GameApp(Engine& engine, const std::string& progressFile)
    : engine_(engine),
      events_(std::make_unique<LocalAppEventsService>()),
      ads_(std::make_unique<LocalAdService>()),
      attribution_(std::make_unique<LocalAttributionService>()) {
  // The reset has to come before the load, or the defaults would overwrite the progress just read.
  ResetStatics();
  if (!progressFile.empty()) Progress::Load(progressFile);
  Analytics::HookIntoGame();
  scopes_ = std::make_unique<Scopes>(events_.get(), ads_.get(), attribution_.get());
  physics_ = std::make_unique<BulletPhysics>(engine_);
  scene_ = GameScene::Build(engine_);
  editor_ = EditorScene::Build(engine_, scene_);
  // Late enough even after the scene is built, because the table is read only once frames run; set
  // before the reset, the choice would be undone.
  if (!sharedLevel.empty()) {
    Log::Info("carvemoor: playing the level of a level code");
    PlayTableText(sharedLevel);
  }
}

void GameApp::PlayTableText(const std::string& text) {
  Vars::customdata = true;
  // The text is captured by value, as the loader runs after the caller's string may be gone.
  GameController::loadCustomData = [text] {
    auto t = GameController::ParseLevelTable(text);
    // The last index, not the count: three lines give 2, a single line gives 0.
    Vars::MaxLevel = static_cast<int>(t->size()) - 1;
    return t;
  };
}

GameApp::~GameApp() {
  // The scene goes with the engine; the world must not outlive the scene's colliders' owner.
  physics_.reset();
  // The scopes go while the services they point to still exist; those members are destroyed after
  // this body.
  scopes_.reset();
}

int GameApp::RunHeadless(Engine& engine, const Options& o) {
  GameApp app(engine, o.ProgressFile());
  // The pilot steps the engine itself, so its frame limit is handed over here; the plain run
  // counts in its own loop and passes -1.
  HeadlessStop stop(engine, o.autoplay ? o.frames : -1);
  if (!o.autoplay) {
    int n = o.frames >= 0 ? o.frames : 600;
    for (int i = 0; i < n && !engine.quitRequested(); ++i) engine.Frame(o.fixedDt);
    Log::Info("carvemoor: ran " + std::to_string(stop.frames()) + " frames headless");
    return stop.signal() ? 1 : 0;
  }
  Autopilot::Options ao;
  ao.dt = o.fixedDt;
  // At a chance of 1, CarveFor returns before any swipe, so each gate meets the whole block.
  if (o.autoplayMiss) ao.uncarvedGateChance = 1;
  Autopilot pilot(engine, app.scene(), ao);
  return app.Autoplay(pilot, o.levels, o.reportPath);
}

int GameApp::Autoplay(Autopilot& pilot, int levels, const std::string& reportPath, nlohmann::json* out) {
  auto wall0 = std::chrono::steady_clock::now();
  std::vector<Autopilot::LevelResult> results;
  int count = 0;
  const int diamondsAtStart = Vars::diamonds;
  // Every level from the first, whatever level the progress has reached.
  if (levels < 0) Vars::currentLevel = 0;
  try {
    pilot.Step();  // the start reads the level table: MaxLevel is known from here on
    // Every level that advancing reaches: 0 to MaxLevel - 1 (a one-line table still has level 0).
    count = levels >= 0 ? levels : std::max(1, Vars::MaxLevel);
    // Play catches the interruption itself and returns the levels finished so far; the catch below
    // serves the first Step.
    results = pilot.Play(count);
  } catch (const Autopilot::Interrupted&) {
  }
  // Each level's measure from its line, at the speed the run played it.
  if (GameController* gc = GameController::gc)
    for (auto& r : results) {
      int level = r.level > gc->maxlevelfromdefault ? 0 : r.level;
      auto line = GameController::levels->find(level);
      if (line != GameController::levels->end()) r.difficulty = LevelDifficulty::Measure(line->second, Vars::movementSpeed);
    }
  // Only Play sets the pilot's flag, so a quit during the first Step shows as a count still at 0.
  const bool interrupted = pilot.interrupted() || count == 0;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
  bool ok = !interrupted && static_cast<int>(results.size()) == count;
  // A wall contact fails the run even when a later attempt completed the level.
  for (const auto& r : results) ok = ok && r.completed && !r.collided;
  nlohmann::json report =
      Report::Build(results, Vars::diamonds, appEvents().events(), pilot.simulatedSeconds(), wall, interrupted,
                    appEvents().droppedEvents());
  report["diamonds_at_start"] = diamondsAtStart;
  std::fprintf(stdout, "carvemoor: autoplay %d/%d levels completed%s, %d diamonds, %.1f s simulated in %.2f s (%.0fx)\n",
               static_cast<int>(std::count_if(results.begin(), results.end(), [](auto& r) { return r.completed; })),
               count, interrupted ? " (interrupted)" : "", Vars::diamonds, pilot.simulatedSeconds(), wall,
               wall > 0 ? pilot.simulatedSeconds() / wall : 0.0);
  // Handed over before the file is written, so the caller has the report even when 2 is returned.
  if (out) *out = report;
  if (!reportPath.empty()) {
    std::string error;
    if (!Report::Write(reportPath, report, error)) {
      std::fprintf(stderr, "carvemoor: %s\n", error.c_str());
      return 2;
    }
  }
  return ok ? 0 : 1;
}

}  // namespace cm
