// ElementLayout: where the level elements carry their path points and gates.
//
// Cells are squares of 15 with the grid point in the middle of the top edge (toward +z). The
// straight piece runs along its local -z from its origin; its two points sit a quarter and three
// quarters along, 7.5 apart, so a parallel stretch 15 away is never nearer than the next point.
// A curve is a quarter arc between two edge middles; its two turn points ("rot" in the name) sit
// 0.5 inside the cell so neighbouring pieces never share a point, and the point whose name ends
// with "R" is the one that gives the follower's turn table the right centre and sense both ways.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace cm {

class ElementLayout {
 public:
  struct PathPoint {
    std::string name;
    Vector3 local;  ///< in the element's frame
  };
  struct Element {
    std::string templateName;  ///< "3dElement_V", "CurveNull_TL", ...
    std::vector<PathPoint> points;
    bool carriesGate = false;
    Vector3 portalPoint;  ///< local position of the gate mount (straights only)
  };
  struct Code {
    std::string code, templateName;
    float dx, dz, yaw;
  };

  /// Height of the block's centre above the ground, and so of the gate's hole centre.
  static constexpr float kBlockHeight = 0.6f;
  static constexpr float kCurveInset = 0.5f;

  static const std::vector<Element>& Elements();
  static const Element* Find(const std::string& templateName);
  /// The ten element codes of the level line.
  static const std::vector<Code>& Codes();
  static const Code* FindCode(const std::string& code);
  /// Grid point of cell `index` (column index % 11, row index / 11), without the code's shift.
  static Vector3 GridPoint(int index);
  static constexpr int kColumns = 11;
};

}  // namespace cm
