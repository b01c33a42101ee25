// Played: the whole game in a real window with OpenGL, driven through the engine's input queue
// frame by frame as the autopilot does (drags, taps), and its frames read back.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "motion/MainObjMovement.h"
#include "platform/core/Input.h"
#include "platform/core/Storage.h"
#include "platform/render/ImageConversion.h"
#include "platform/render/Texture.h"
#include "tests/e2e/WindowGame.h"

namespace cm::test {

class Played : public WindowGame {
 protected:
  // Presses at `from` and moves to `to` over `steps` frames, without releasing.
  void Drag(Vector2 from, Vector2 to, int steps = 6) {
    Input::QueuePointerMove(from);
    Input::QueuePointerDown(from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      Input::QueuePointerMove(from + (to - from) * (static_cast<float>(i) / steps));
      Frames(1);
    }
  }
  void Release(Vector2 at) {
    Input::QueuePointerUp(at);
    Frames(1);
  }
  void StartLevel() {
    ASSERT_TRUE(FramesUntil([&] { return scene().startButton->sceneObject()->isShownInTree(); }, 120));
    Tap(scene().startButton->rectTransform()->screenRect().center());
    ASSERT_TRUE(FramesUntil([] { return MainObjMovement::mom->startmove(); }, 30)) << "the level did not start";
  }
  // A point of the block's frame (its centre at the origin, a unit cube) on the screen.
  Vector2 OnScreen(Vector3 local) const {
    Vector3 s = scene().mainCamera->WorldToScreen(scene().mainObjParent->LocalToWorld(local));
    return {s.x, s.y};
  }
  Color Pixel(const std::shared_ptr<Texture>& shot, Vector2 p) const {
    return shot->GetPixel(static_cast<int>(p.x), static_cast<int>(p.y));
  }
  // The frame on the screen; with CARVEMOOR_SHOTS set, also saved there as `name`.png.
  std::shared_ptr<Texture> Shot(const std::string& name = "") {
    auto shot = renderer_.ReadScreen();
    if (const char* dir = std::getenv("CARVEMOOR_SHOTS"); dir && !name.empty())
      Storage::WriteAllBytes(std::string(dir) + "/" + name + ".png", ImageConversion::EncodeToPNG(*shot));
    return shot;
  }
  const GameScene::Handles& scene() const { return game_->scene(); }
};

}  // namespace cm::test
