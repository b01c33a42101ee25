/*
 * Sets up the object viewer in an engine, the physics before the scene, and can step it without a
 * window for a set number of frames.
 */
#include "app/ViewerApp.h"

#include "app/GameApp.h"
#include "app/HeadlessStop.h"
#include "platform/bullet/BulletPhysics.h"
#include "platform/core/Log.h"

namespace cm {

ViewerApp::ViewerApp(Engine& engine, const std::string& meshFile) {
  GameApp::ResetStatics();
  physics_ = std::make_unique<BulletPhysics>(engine);
  scene_ = ViewerScene::Build(engine, meshFile);
}

// The world goes before the scene's colliders' owner.
ViewerApp::~ViewerApp() { physics_.reset(); }

int ViewerApp::RunHeadless(Engine& engine, float dt, int frames, const std::string& meshFile) {
  ViewerApp app(engine, meshFile);
  HeadlessStop stop(engine, -1);
  // Negative means 600 frames; 0 runs none.
  const int n = frames >= 0 ? frames : 600;
  for (int i = 0; i < n && !engine.quitRequested(); ++i) engine.Frame(dt);
  Log::Info("carvemoor: ran the viewer " + std::to_string(stop.frames()) + " frames headless");
  // 1 after SIGTERM or SIGINT, which also ends the loop through quitRequested.
  return stop.signal() ? 1 : 0;
}

}  // namespace cm
