// PlayTest: the game's side of the editor's PLAY and BACK TO EDITOR.
//
// PLAY starts the level on the grid at once, with the level map's start button and the crash
// panel out of the way, and shows the "BACK TO EDITOR" buttons on the crash panel and the result
// screen; coming back rebuilds the level played with the block and the camera back, as the
// result screen's continue leaves the end of a level. Apart from the controller, so the editor's
// panel does not reach into the game's screens itself.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneObject.h"

namespace cm {

class PlayTest {
 public:
  /// Starts level `level` (the current one) at once and shows `backButtons`.
  static void Start(int level, const std::vector<Ref<SceneObject>>& backButtons);
  /// Hides `backButtons` and rebuilds level `level`, waiting for the start as after a continue.
  static void Return(int level, const std::vector<Ref<SceneObject>>& backButtons);

 private:
  static void ShowBackButtons(const std::vector<Ref<SceneObject>>& backButtons, bool shown);
  /// The log line of what the level build made of the level, once it is built.
  static Routine Report(int level);
};

}  // namespace cm
