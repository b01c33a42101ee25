/*
 * Finds a line renderer if none is set, then derives the section count.
 */
#include "motion/Bezier.h"

#include "platform/core/SceneObject.h"

namespace cm {

void Bezier::Prepare() {
  if (!lineRenderer) lineRenderer = GetBehaviour<LineRenderer>();
  lineRenderer->sortingLayerID = layerOrder;
  // Leftover points are dropped: 7 give 2.
  curveCount = static_cast<int>(controlPoints.size()) / 3;
}

}  // namespace cm
