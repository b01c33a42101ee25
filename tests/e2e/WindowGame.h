// WindowGame: a test fixture that plays the whole game in a real window (GL renderer on an SDL
// window), stepped frame by frame with a fixed frame time, input injected as a player's.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app/GameApp.h"
#include "content/GameScene.h"
#include "platform/core/Engine.h"
#include "platform/core/Input.h"
#include "platform/gl/GlRenderer.h"
#include "platform/sdl/SdlWindow.h"
#include "tests/e2e/NeedsDisplay.h"

namespace cm::test {

/// The window's size and the frame time the game is stepped with.
inline constexpr int kW = 540, kH = 960;
inline constexpr float kDt = 1.0f / 60;

/// Depth of the block's face toward the camera in its parent's frame: a cut lands on that face
/// under the drawn line, so swipes meant for a height of the block are drawn over it.
inline constexpr float kFront = -0.5f * GameScene::kBlockScale;

/// How far apart two read-back colours are: the sum of their channel differences.
inline float Distance(Color a, Color b) {
  return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

class WindowGame : public ::testing::Test {
 protected:
  void SetUp() override {
    CM_SKIP_WITHOUT_DISPLAY();
    WindowOptions wo;
    wo.width = width_;
    wo.height = height_;
    wo.vsync = false;
    std::string error;
    ASSERT_TRUE(window_.Open(wo, error)) << error;
    ASSERT_TRUE(renderer_.Init(error)) << error;
    engine_ = std::make_unique<Engine>();
    game_ = std::make_unique<GameApp>(*engine_);
    engine_->AddSystem(&renderer_);
    Frames(30);
  }
  void TearDown() override {
    if (engine_) engine_->RemoveSystem(&renderer_);
    game_.reset();
    engine_.reset();
    Input::Reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Frame(kDt);
  }
  bool FramesUntil(const std::function<bool()>& done, int most) {
    for (int i = 0; i < most; ++i) {
      if (done()) return true;
      engine_->Frame(kDt);
    }
    return done();
  }
  void Tap(Vector2 p) {
    Input::QueuePointerMove(p);
    Input::QueuePointerDown(p);
    Frames(1);
    Input::QueuePointerUp(p);
    Frames(1);
  }

  /// The window's size; a fixture may set another in its constructor.
  int width_ = kW, height_ = kH;
  SdlWindow window_;
  GlRenderer renderer_;
  std::unique_ptr<Engine> engine_;
  std::unique_ptr<GameApp> game_;
};

}  // namespace cm::test
