// WeightDisplay: the block's weight on the screen. A gate carrier's cue measures the block; for
// a second the display then counts from 0 up to that weight, and a crash or the end of a pass
// hides it again.
#pragma once

namespace cm {

class GameController;
class SceneObject;

class WeightDisplay {
 public:
  void FrameTick(GameController& game);
  /// The carrier's cue: `obj` goes, the display starts toward the block's volume.
  void EventReached(GameController& game, SceneObject* obj);
  static void Show(const GameController& game, bool on);

  /// The display is running, and the volume it shows now.
  bool running() const { return showweight; }
  float shown() const { return tempweight; }

 private:
  static void SetText(const GameController& game, float volume);

  bool showweight = false;
  float tempweight = 0;
  float t = 0;  ///< seconds the display has been running
};

}  // namespace cm
