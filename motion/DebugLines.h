// DebugLines: line segments that editor-view guides (Circle, DrawLines) draw for one frame.
//
// Only recorded while `enabled` is on (an editor view or a test turns it on), so headless play
// pays nothing. Whoever shows them reads `lines()` and calls Clear() once per frame.
#pragma once

#include <vector>

#include "platform/math/math.h"

namespace cm {

class DebugLines {
 public:
  struct Line {
    Vector3 start;
    Vector3 end;
    Color color;
  };

  static inline bool enabled = false;

  static void DrawLine(Vector3 start, Vector3 end, Color color) {
    if (enabled) lines_.push_back({start, end, color});
  }
  static const std::vector<Line>& lines() { return lines_; }
  static void Clear() { lines_.clear(); }

 private:
  static inline std::vector<Line> lines_;
};

}  // namespace cm
