// RenderScale: how much of the screen's resolution the 3D scene is drawn at, adapted to the
// measured frame time (a phone's fill rate is what a frame costs; the game's own work is small).
//
// The scale is a cap times a level. The cap keeps the scene to at most `maxPixels` whatever the
// screen's pixel ratio; the level starts at 1 and moves down and up a ladder of steps:
//   - frames are taken in windows of `window` frames and each window's median is looked at;
//   - a median above `slowMs` takes one step down at once;
//   - a step up needs `raiseAfter` windows in a row at or under `roomMs`, and a step up that is
//     taken back within the next two windows doubles the windows the next raise waits for, so
//     the scale settles instead of swinging between two steps.
// Frames longer than `stallMs` (a hidden page, a pause, a hitch while loading) are not counted.
#pragma once

#include <vector>

namespace cm {

class RenderScale {
 public:
  struct Options {
    double maxPixels = 1.4e6;  ///< the cap: about 780 x 1688 (a 390 x 844 phone at ratio 2)
    double slowMs = 22;        ///< a window's median above this steps down
    double roomMs = 18;        ///< at or under this there is room to step up (60 Hz is 16.7 ms)
    int window = 30;           ///< frames per look
    int raiseAfter = 4;        ///< good windows in a row before a step up
    double stallMs = 250;      ///< longer frames are not counted
  };
  /// The ladder of levels, from the cap down.
  static constexpr float kLevels[] = {1.0f, 0.85f, 0.72f, 0.6f, 0.5f};

  RenderScale() : RenderScale(Options{}) {}
  explicit RenderScale(const Options& options) : o_(options) {}

  /// One frame's time in seconds. True when the level changed with it.
  bool Observe(double seconds);
  /// The scene's share of a `width` x `height` screen (each way), in (0, 1].
  float Scale(int width, int height) const;
  float level() const { return kLevels[step_]; }
  /// The median of the last full window, milliseconds (0 before the first).
  double lastMedianMs() const { return lastMedian_; }

 private:
  Options o_;
  std::vector<double> frames_;
  int step_ = 0;
  int good_ = 0;                 // good windows in a row
  int wait_ = 0;                 // good windows the next raise needs (0: raiseAfter)
  int sinceRaise_ = 1 << 20;     // windows since the last step up
  double lastMedian_ = 0;
};

}  // namespace cm
