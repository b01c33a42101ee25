/*
 * Turns cuts, gate passes and wall touches into sparks, sound, buzzes, slow motion, shake and a
 * flash. The hooks installed in Setup look up the current instance at each call and do nothing
 * without one. A wall touch starts the slow motion and the flash; FrameTick counts both down on
 * unscaled time and ends them, and OnDisable ends them early so that the time scale and the wall
 * materials are put back.
 */
#include "ui/EffectsController.h"

#include <cmath>

#include "game/GameController.h"
#include "game/GameHooks.h"
#include "game/Progress.h"
#include "game/Scoring.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/Vibration.h"
#include "platform/render/Material.h"
#include "platform/render/MeshDrawer.h"
#include "ui/ParticleBurst.h"
#include "ui/SoundController.h"
#include "ui/ViewNudge.h"

namespace cm {

void EffectsController::Setup() {
  GameHooks::WallTouched = [](SceneObject* wall) {
    if (ec) ec->WallTouched(wall);
  };
  GameHooks::GatePassed = [](float score) {
    if (ec) ec->GatePassed(score);
  };
}

void EffectsController::Buzz(int milliseconds) {
  if (Progress::vibration) Vibration::Pulse(milliseconds);
}

void EffectsController::Sliced(const std::vector<Vector3>& outline) {
  if (sparks) sparks->BurstAlong(outline, 28, 1.6f, sparkSeconds);
}

void EffectsController::GatePassed(float score) {
  const bool perfect = Scoring::CutMessage(score) == 4;
  if (SoundController::sc) SoundController::sc->NotePass(perfect);
  if (perfect) Buzz(kPerfectBuzzMs);
  if (!perfect || !GameController::gc || !GameController::gc->mainObj) return;
  // Above the block, so the burst is seen over it rather than behind it.
  const Vector3 at = GameController::gc->mainObj->transform()->position() + Vector3(0, 0.5f, 0);
  if (sparks) sparks->Burst(at, 18, {0, 0.5f, 0}, 4.5f, popSeconds);
  if (confetti) confetti->Burst(at, 40, {0, 2.2f, 0}, 2.4f, confettiSeconds);
}

void EffectsController::WallTouched(SceneObject* wall) {
  if (SoundController::sc) SoundController::sc->NotePass(false);
  Buzz(kCrashBuzzMs);
  // A touch during the slowdown only renews the timer. Saving the scale again would take the
  // slowed value, 0.3 for a normal 1, as the one to restore, and would slow the game further to
  // 0.09.
  if (!slowMotion()) {
    restoreScale_ = Time::timeScale();
    Time::setTimeScale(restoreScale_ * slowScale);
  }
  slowLeft_ = slowSeconds;
  if (nudge) nudge->Shake(shakeSeconds);
  if (!wall) return;
  // Ends a flash still running before the materials are read below; otherwise its white copies
  // could be recorded as the walls' own.
  EndFlash();
  // The whole gate flashes: every wall piece under its topmost "Portal" object.
  Transform* root = wall->transform();
  while (root->parent() && root->parent()->sceneObject()->HasTag("Portal")) root = root->parent();
  for (MeshDrawer* r : root->sceneObject()->GetBehavioursInChildren<MeshDrawer>(true)) {
    if (!r->sceneObject()->HasTag("Portal") || !r->sharedMaterial) continue;
    // The white look goes on a copy, since other objects may share the wall's material and must
    // keep their colours.
    auto white = std::make_shared<Material>(*r->sharedMaterial);
    white->shader = "Unlit";
    white->setColor(Color::white());
    flashed_.push_back({Ref<Renderer>(r), r->sharedMaterial, std::move(white)});
  }
  flashTime_ = 0;
  ShowFlash(true);
}

std::vector<Renderer*> EffectsController::flashedRenderers() const {
  std::vector<Renderer*> r;
  for (const Flashed& f : flashed_)
    if (f.renderer) r.push_back(f.renderer.get());
  return r;
}

void EffectsController::ShowFlash(bool white) {
  for (Flashed& f : flashed_)
    if (f.renderer) f.renderer->setMaterial(white ? f.white : f.own);
}

void EffectsController::EndFlash() {
  ShowFlash(false);
  flashed_.clear();
}

void EffectsController::EndSlowMotion() {
  slowLeft_ = 0;
  // Only our own slowing is undone: a pause set meanwhile stays.
  if (std::fabs(Time::timeScale() - restoreScale_ * slowScale) < 1e-6f) Time::setTimeScale(restoreScale_);
}

void EffectsController::FrameTick() {
  const float real = Time::unscaledDeltaTime();
  if (slowLeft_ > 0) {
    slowLeft_ -= real;
    if (slowLeft_ <= 0) EndSlowMotion();
  }
  if (!flashed_.empty()) {
    flashTime_ += real;
    // A step is half a flash. With 0.14 s and 2 flashes a step lasts 0.07 s: steps 0 and 2 are
    // white, 1 and 3 show the own material, and step 4, at 0.28 s, ends it.
    const int step = static_cast<int>(flashTime_ / (flashSeconds * 0.5f));
    if (step >= 2 * flashes)
      EndFlash();
    else
      ShowFlash(step % 2 == 0);
  }
}

void EffectsController::OnDisable() {
  if (slowMotion()) EndSlowMotion();
  EndFlash();
}

}  // namespace cm
