// ViewerApp: the object viewer built into an engine — the Bullet physics world installed and the
// viewer scene built, with the game's statics at their launch values. `carvemoor --viewer` and
// the viewer's tests start it through here.
#pragma once

#include <memory>
#include <string>

#include "content/ViewerScene.h"
#include "platform/core/Engine.h"

namespace cm {

class BulletPhysics;

class ViewerApp {
 public:
  /// Builds the viewer into `engine`; `meshFile` as ViewerScene::Build. The engine must outlive
  /// this object.
  ViewerApp(Engine& engine, const std::string& meshFile);
  ~ViewerApp();
  ViewerApp(const ViewerApp&) = delete;
  ViewerApp& operator=(const ViewerApp&) = delete;

  const ViewerScene::Handles& scene() const { return scene_; }

  /// The headless run: `frames` frames of `dt` (-1: 600). Returns the exit code (0).
  static int RunHeadless(Engine& engine, float dt, int frames, const std::string& meshFile);

 private:
  std::unique_ptr<BulletPhysics> physics_;
  ViewerScene::Handles scene_;
};

}  // namespace cm
