// GameApp: the whole game built into an engine — the Bullet physics world installed, the local
// ad, app-event and attribution services in place, every template registered and the scene
// built, the level editor with it. The app's main, the tests and the benchmarks all start the game through it.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "content/EditorScene.h"
#include "content/GameScene.h"
#include "platform/core/Engine.h"

namespace cm {

class Autopilot;
class BulletPhysics;
class LocalAppEventsService;
class LocalAdService;
class LocalAttributionService;
struct Options;

class GameApp {
 public:
  /// Builds the game into `engine` (made current by its construction). The game's statics start
  /// from their defaults, as at a launch, then from the progress in `progressFile` when one is
  /// named (the game saves to it from then on). The engine must outlive this object.
  explicit GameApp(Engine& engine, const std::string& progressFile = {});
  ~GameApp();
  GameApp(const GameApp&) = delete;
  GameApp& operator=(const GameApp&) = delete;

  Engine& engine() { return engine_; }
  const GameScene::Handles& scene() const { return scene_; }
  const EditorScene::Handles& editor() const { return editor_; }
  LocalAppEventsService& appEvents() { return *events_; }
  LocalAdService& ads() { return *ads_; }
  BulletPhysics& physics() { return *physics_; }

  /// The headless run of the app: builds the game into `engine` and runs `o.frames` frames of
  /// `o.fixedDt` (-1: 600), or with `o.autoplay` lets the autopilot play `o.levels` levels (-1:
  /// every level that advancing reaches; --autoplay-miss leaves the gates uncarved; `o.frames`,
  /// when given, stops it there) and writes the JSON report to `o.reportPath` when given. SIGTERM
  /// and SIGINT stop the run as interrupted. Returns the exit code: 0, 1 when a level was not
  /// completed or the run was stopped, 2 when the report cannot be written.
  static int RunHeadless(Engine& engine, const Options& o);

  /// Lets `pilot` play `levels` levels from the level the game starts on (the one the progress
  /// reached), or with -1 every level that advancing reaches from the first, prints the summary and writes the report to `reportPath` when given. Returns the exit
  /// code: 0 when every level was completed without a wall contact, 1 when one was not or the run
  /// was interrupted, 2 when the report cannot be written.
  /// `report`, when given, receives the report.
  int Autoplay(Autopilot& pilot, int levels, const std::string& reportPath, nlohmann::json* report = nullptr);

  /// Puts every static of the game back to its launch value.
  static void ResetStatics();
  /// Plays `text` as the level table file is played, instead of any table (check-levels --play,
  /// a level code).
  static void PlayTableText(const std::string& text);
  /// A level line to play alone (--level-code); kept across ResetStatics.
  static inline std::string sharedLevel;

 private:
  Engine& engine_;
  std::unique_ptr<LocalAppEventsService> events_;
  std::unique_ptr<LocalAdService> ads_;
  std::unique_ptr<LocalAttributionService> attribution_;
  struct Scopes;
  std::unique_ptr<Scopes> scopes_;
  std::unique_ptr<BulletPhysics> physics_;
  GameScene::Handles scene_;
  EditorScene::Handles editor_;
};

}  // namespace cm
