/*
 * Samples the ellipse as world-space points and joins neighbours with debug lines.
 */
#include "motion/Circle.h"

#include <cmath>

#include "motion/DebugLines.h"
#include "platform/core/SceneObject.h"

namespace cm {

std::vector<Vector3> Circle::EllipsePoints() const {
  std::vector<Vector3> pts;
  // Also keeps the angle step below from dividing by zero.
  if (Segments <= 0) return pts;
  const Transform* t = transform();
  float radiusX = XRadius * t->localScale().x;
  float radiusY = YRadius * t->localScale().y;
  Quaternion orientation = Quaternion::LookRotation(t->forward(), t->up());
  Vector3 origin = t->position();
  float angle = 0;
  // The inclusive bound closes the outline: 4 segments give 0, 90, 180, 270 and 360 degrees.
  for (int i = 0; i <= Segments; ++i) {
    float rad = angle * Deg2Rad;
    pts.push_back(origin + orientation * Vector3(std::sin(rad) * radiusX, std::cos(rad) * radiusY, 0));
    angle += 360.0f / static_cast<float>(Segments);
  }
  return pts;
}

void Circle::OnDebugDraw() const {
  std::vector<Vector3> pts = EllipsePoints();
  // Starts at 1 so each point has a predecessor; an empty list draws nothing.
  for (size_t i = 1; i < pts.size(); ++i) DebugLines::DrawLine(pts[i - 1], pts[i], Color);
}

}  // namespace cm
