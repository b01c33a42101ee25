// Engine: the frame loop. The order of one frame lives here and only here:
//
//   1. time advanced, input sampled, UI pointer routing (WidgetInput: presses, clicks, typing)
//   2. physics step and contact callbacks      (physics hook)
//   3. Start of behaviours new since last frame
//   4. FrameTick of every active behaviour
//   5. routines whose seconds or frame wait is over
//   6. LateTick
//   7. render                                  (render hook)
//   8. pending destroys applied
//   9. end-of-frame routines
//  10. pending destroys applied again
//
// One engine is current at a time (the game's, or a test's); behaviours reach it through
// Engine::current() and the static shortcuts of SceneObject.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/TemplateStore.h"

namespace cm {

/// A subsystem the engine steps in its frame (physics, renderer, audio...).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  /// Phase 2: step the simulation and dispatch contacts.
  virtual void PhysicsStep(float /*dt*/) {}
  /// Phase 7.
  virtual void Render() {}
  /// After each application of pending destroys.
  virtual void AfterDestroys() {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& current();
  static bool hasCurrent() { return current_ != nullptr; }

  Scene& scene() { return scene_; }
  TemplateStore& templates() { return templates_; }
  RoutineScheduler& routines() { return routines_; }

  /// Runs one frame that lasted `dt` real seconds.
  void Frame(float dt);
  void RunFrames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
  }
  /// Systems are stepped in the order added; the engine does not own them.
  void AddSystem(EngineSystem* s) { systems_.push_back(s); }
  void RemoveSystem(EngineSystem* s);

  /// The interface's pointer routing, run right after input is sampled. The widgets install it
  /// once a canvas or a pressable widget exists (the core does not know them).
  static inline void (*widgetPass)(Scene& scene) = nullptr;

  /// Set by a behaviour or the window to end the run loop.
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

 private:
  void ApplyDestroys();

  Scene scene_;
  TemplateStore templates_;
  RoutineScheduler routines_;
  std::vector<EngineSystem*> systems_;
  Engine* previous_;
  bool quit_ = false;
  static inline Engine* current_ = nullptr;
};

}  // namespace cm
