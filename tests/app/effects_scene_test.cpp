// The juice as the game scene wires it: the block's "Collect" and "Crown" pulses, the effects on
// their hooks, and the cut faces' material.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "content/SwipeObject.h"
#include "game/GameHooks.h"
#include "GameSceneFixture.h"
#include "platform/core/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "swipe/MouseSlice.h"
#include "ui/BlockPulse.h"
#include "ui/EffectsController.h"
#include "ui/ParticleBurst.h"
#include "ui/ViewNudge.h"

namespace cm {
namespace {

using EffectsScene = test::GameSceneFixture;

// Both triggers run through one scene in turn, so the first must have brought the Animator back to
// Idle before the second is set.
TEST_F(EffectsScene, CollectAndCrownPulseTheDrawnBlockAndReturnToRest) {
  Transform* parent = app->scene().mainObjParent;
  Animator* anim = parent->sceneObject()->GetBehaviour<Animator>();
  BlockPulse* pulse = parent->sceneObject()->GetBehaviour<BlockPulse>();
  ASSERT_NE(anim, nullptr);
  ASSERT_NE(pulse, nullptr);
  ViewNudge* nudge = app->scene().mainCamera->sceneObject()->GetBehaviour<ViewNudge>();
  ASSERT_NE(nudge, nullptr);
  EXPECT_EQ(nudge->pulse.get(), pulse);
  // The pulse may only show in BlockPulse's own value. The parent's scale is compared exactly
  // after each frame, so even a brief change fails.
  const Vector3 scale = parent->localScale();
  for (const char* trigger : {"Collect", "Crown"}) {
    SCOPED_TRACE(trigger);
    ASSERT_TRUE(anim->IsInState("Idle"));
    anim->SetTrigger(trigger);
    // Starts at the rest value, so a pulse that only shrank would leave 1 here and miss the 1.08
    // below.
    float most = 1;
    // 40 frames of 1/60 s are about 0.67 s: the whole pulse, out and back, has to fit in that.
    for (int i = 0; i < 40; ++i) {
      engine.Frame(1.0f / 60);
      most = std::max(most, pulse->pulse);
      ASSERT_EQ(parent->localScale(), scale) << "the pulse reached the block's colliders";
    }
    EXPECT_GT(most, 1.08f) << "no pulse";
    EXPECT_EQ(pulse->pulse, 1.0f) << "not back to rest";
    EXPECT_TRUE(anim->IsInState("Idle"));
  }
  // The end move is not held up by a pulse under way.
  anim->SetTrigger("Collect");
  // One frame under way, so End arrives while the Collect pulse is still running.
  engine.Frame(1.0f / 60);
  anim->SetBool("Final", true);
  anim->SetTrigger("End");
  engine.Frame(1.0f / 60);
  EXPECT_TRUE(anim->IsInState("End"));
}

TEST_F(EffectsScene, TheEffectsAreOnTheGamesHooksAndTheCutFacesAreTheInsideColour) {
  EffectsController* fx = EffectsController::ec;
  ASSERT_NE(fx, nullptr);
  EXPECT_TRUE(fx->sparks && fx->confetti && fx->nudge);
  EXPECT_TRUE(GameHooks::WallTouched);
  EXPECT_TRUE(GameHooks::GatePassed);
  MouseSlice* slice = SceneObject::Find("ScreenLine")->GetBehaviour<MouseSlice>();
  ASSERT_NE(slice, nullptr);
  ASSERT_NE(slice->cutFaceMaterial, nullptr);
  // Two checks: the material follows the constant, and the constant is pinned to its bytes, so
  // changing either alone fails.
  EXPECT_EQ(slice->cutFaceMaterial->color(), SwipeObject::kCutFaceColour);
  EXPECT_EQ(SwipeObject::kCutFaceColour, Color::FromBytes(0xFF, 0xE9, 0xB8));
}

}  // namespace
}  // namespace cm
