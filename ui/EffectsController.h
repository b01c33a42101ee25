// EffectsController: the game's juice, driven by the game's effect hooks and the slice dispatch.
//   - a cut: sparks along the cut line;
//   - a perfect pass: a pop and confetti over the block, and the perfect chime's pitch rises a
//     semitone per consecutive perfect pass (SoundController::NotePass);
//   - a wall touch: slow motion (timeScale 0.3 for 0.25 s of real time, then back to what it
//     was), a camera shake and the touched gate's walls flashed white twice.
// Timers run on real time, so slow motion does not stretch them. Nothing here changes what the
// game decides: effects read the game's state and only draw (and the time scale is restored).
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SingleInstance.h"
#include "platform/math/math.h"

namespace cm {

class Material;
class ParticleBurst;
class Renderer;
class SceneObject;
class ViewNudge;

class EffectsController : public SingleInstance<EffectsController> {
 public:
  static inline EffectsController*& ec = Slot();

  Ref<ParticleBurst> sparks;
  Ref<ParticleBurst> confetti;
  Ref<ViewNudge> nudge;

  float slowScale = 0.3f;
  float slowSeconds = 0.25f;
  float shakeSeconds = 0.3f;
  /// One flash: white for half of it, then the wall's own colour.
  float flashSeconds = 0.14f;
  int flashes = 2;
  float sparkSeconds = 0.35f;
  float confettiSeconds = 1.2f;
  float popSeconds = 0.2f;

  /// Installs the game's effect hooks.
  void Setup() override;
  void FrameTick() override;
  void OnDisable() override;

  /// Sparks along the closed cut line `outline` (world points).
  void Sliced(const std::vector<Vector3>& outline);
  /// A gate passed with `score`: perfect passes pop, throw confetti and buzz; the pitch run follows.
  void GatePassed(float score);
  /// The block touched `wall` (a wall piece of a gate): it also buzzes, longer.
  void WallTouched(SceneObject* wall);
  /// Buzz lengths where the device can (the vibration setting on).
  static constexpr int kPerfectBuzzMs = 40;
  static constexpr int kCrashBuzzMs = 180;

  bool slowMotion() const { return slowLeft_ > 0; }
  bool flashing() const { return !flashed_.empty(); }
  /// The renderers of the flash going on now.
  std::vector<Renderer*> flashedRenderers() const;

 private:
  static void Buzz(int milliseconds);
  void EndSlowMotion();
  void EndFlash();
  void ShowFlash(bool white);

  float slowLeft_ = 0;
  float restoreScale_ = 1;
  float flashTime_ = 0;
  struct Flashed {
    Ref<Renderer> renderer;
    std::shared_ptr<Material> own;
    std::shared_ptr<Material> white;
  };
  std::vector<Flashed> flashed_;
};

}  // namespace cm
