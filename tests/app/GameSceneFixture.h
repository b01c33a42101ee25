// GameSceneFixture: the real game scene driven by the autopilot, for tests that check what the
// running game built. Log lines are echoed only when CARVEMOOR_E2E_LOG is set.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace cm::test {

class GameSceneFixture : public testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(std::getenv("CARVEMOOR_E2E_LOG") != nullptr);
    app = std::make_unique<GameApp>(engine);
    pilot = std::make_unique<Autopilot>(engine, app->scene());
    pilot->Step();
  }
  void TearDown() override {
    pilot.reset();
    app.reset();
    Log::SetEcho(true);
  }

  Engine engine;
  std::unique_ptr<GameApp> app;
  std::unique_ptr<Autopilot> pilot;
};

}  // namespace cm::test
