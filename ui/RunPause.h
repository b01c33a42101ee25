// RunPause: the pause of a game whose window went out of the player's sight (focus lost,
// minimised, a hidden browser tab). Time stops for the whole game (Time::setPaused: no frame
// duration reaches the run, the routines, the effects or a video), the sounds now playing stop,
// and the "tap to resume" panel covers the screen, over every other panel; a tap on it resumes.
// The window backend calls Pause(); nothing in the game pauses by itself.
#pragma once

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SingleInstance.h"

namespace cm {

class RunPause : public SingleInstance<RunPause> {
 public:
  static inline RunPause*& current = Slot();

  /// The panel shown while paused: its press resumes (the layout wires its button to Resume).
  Ref<SceneObject> panel;

  /// Pauses the game, if it is built and not paused already.
  static void Pause();
  /// The tap on the panel.
  void Resume();
  static bool paused();

  void OnDestroy() override;
};

}  // namespace cm
