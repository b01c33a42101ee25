// The game's single instances in the real scene: each field reads null one frame after the object
// bearing it is destroyed, and the game goes on without touching the destroyed behaviour (a stale
// field would be a use-after-free under AddressSanitizer).
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "app/GameApp.h"
#include "editor/EditorController.h"
#include "game/GameController.h"
#include "motion/DrawLines.h"
#include "motion/LookAt.h"
#include "motion/MainObjMovement.h"
#include "motion/MotionHooks.h"
#include "platform/core/Log.h"
#include "slicing/VolumeCalculation.h"
#include "ui/SoundController.h"
#include "ui/UIController.h"

namespace cm {
namespace {

constexpr float kDt = 1.0f / 60.0f;

TEST(SingleInstances, EachReadsNullOnceItsObjectIsDestroyedAndTheGameGoesOn) {
  struct Case {
    const char* field;
    std::function<Behaviour*()> read;
  };
  const Case cases[] = {
      {"GameController::gc", [] { return GameController::gc; }},
      {"UIController::uic", [] { return UIController::uic; }},
      {"SoundController::sc", [] { return SoundController::sc; }},
      {"VolumeCalculation::vc", [] { return VolumeCalculation::vc; }},
      {"MainObjMovement::mom", [] { return MainObjMovement::mom; }},
      {"LookAt::lat", [] { return LookAt::lat; }},
      {"DrawLines::drl", [] { return DrawLines::drl(); }},
      {"EditorController::editorcontroll", [] { return EditorController::editorcontroll; }},
  };
  Log::SetEcho(std::getenv("CARVEMOOR_E2E_LOG") != nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Engine engine;
    GameApp app(engine);
    engine.RunFrames(30, kDt);  // past the start and the level's late call
    Behaviour* b = c.read();
    ASSERT_NE(b, nullptr);
    SceneObject::Destroy(b->sceneObject());
    engine.Frame(kDt);
    EXPECT_EQ(c.read(), nullptr);
    // The path follower's start hook reads the controller: with the controller gone, no object.
    if (std::string(c.field) == "GameController::gc") {
      EXPECT_EQ(MotionHooks::StartObject(), nullptr);
    }
    engine.RunFrames(30, kDt);
  }
  Log::SetEcho(true);
}

}  // namespace
}  // namespace cm
