// HoleShapes: the convex holes of the gates and the walls around them.
//
// A hole is drawn in the gate's cross-section (x to the right, y up, as the camera behind the
// block sees it; the block's uncut cross-section is the unit square centred on the origin).
// Every hole asks for at least one cut: some of its edges bite into the block's square.
// The wall around a hole is tiled by convex pieces: rays from the hole's centroid through its
// corners split the frame into sectors, and each sector beyond its hole edge is one convex
// polygon, so each piece can be a convex collider and the pieces never overlap.
#pragma once

#include <string>
#include <vector>

#include "platform/math/math.h"

namespace cm {

class HoleShapes {
 public:
  struct Shape {
    std::string name;              ///< gate template name: "Portals/" + name
    std::vector<Vector2> outline;  ///< convex, anticlockwise
  };

  /// The gate holes: the tight ones easiest first, the first levels' holes, then each shape's
  /// larger size, named after it with kWide appended.
  static const std::vector<Shape>& All();
  static constexpr const char* kWide = "Wide";
  /// The shape a hole has whatever its size: the name without kWide.
  static std::string Form(const std::string& name);
  /// The shape of a gate template name, or null.
  static const Shape* Find(const std::string& name);

  /// Rectangle of the wall around the hole (same frame as the outline).
  struct Frame {
    float xMin, xMax, yMin, yMax;
  };
  /// The convex pieces that tile `frame` minus the hole (one per hole edge).
  static std::vector<std::vector<Vector2>> WallPieces(const std::vector<Vector2>& hole, const Frame& frame);
  static Vector2 Centroid(const std::vector<Vector2>& polygon);
};

}  // namespace cm
