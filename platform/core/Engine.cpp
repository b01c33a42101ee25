#include "platform/core/Engine.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace cm {

Engine::Engine() : previous_(current_) {
  current_ = this;
  Time::Reset();
  Input::Reset();
}

Engine::~Engine() {
  // The scene's behaviours see their destroy with this engine current, as in a frame; then the
  // routines go (their frames may hold references into the scene) before the scene is freed.
  current_ = this;
  scene_.DestroyAll();
  routines_.DropDead();
  current_ = previous_;
}

Engine& Engine::current() {
  if (!current_) throw std::logic_error("no engine is running");
  return *current_;
}

void Engine::RemoveSystem(EngineSystem* s) { systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end()); }

void Engine::ApplyDestroys() {
  if (scene_.ApplyDestroys()) {
    routines_.DropDead();
    for (EngineSystem* s : systems_) s->AfterDestroys();
  }
}

void Engine::Frame(float dt) {
  Engine* outer = current_;
  current_ = this;
  Time::BeginFrame(dt);
  Input::BeginFrame();
  try {
    if (widgetPass) widgetPass(scene_);
  } catch (const std::exception& e) {
    Log::Error(std::string(e.what()) + " (in the UI pass)");
  }
  for (EngineSystem* s : systems_) {
    try {
      s->PhysicsStep(Time::deltaTime());
    } catch (const std::exception& e) {
      Log::Error(std::string(e.what()) + " (in the physics step)");
    }
  }
  scene_.RunStarts();
  scene_.RunUpdates();
  routines_.ResumeTimed();
  scene_.RunLateTicks();
  for (EngineSystem* s : systems_) {
    try {
      s->Render();
    } catch (const std::exception& e) {
      Log::Error(std::string(e.what()) + " (in render)");
    }
  }
  ApplyDestroys();
  routines_.ResumeEndOfFrame();
  ApplyDestroys();
  current_ = outer;
}

}  // namespace cm
