#include "viewer/DrawBounds.h"

#include "motion/DebugLines.h"
#include "platform/core/Transform.h"
#include "platform/math/Mesh.h"

namespace cm {

void DrawBounds::OnDebugDraw() {
  if (!isShownAndEnabled()) return;
  if (!looked_) {
    filter = GetBehaviour<MeshHolder>();
    looked_ = true;
  }
  if (!filter || !filter->commonMesh) return;
  const Bounds b = filter->commonMesh->bounds;
  // Corners of the box in the object's frame (position, rotation and world scale).
  Vector3 c[8];
  for (int i = 0; i < 8; ++i) {
    const Vector3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
    c[i] = transform()->LocalToWorld(b.center + Vector3::Scale(b.extents, sign));
  }
  // Each edge joins two corners that differ in one axis bit.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4})
      if (!(i & bit)) DebugLines::DrawLine(c[i], c[i | bit], Color::yellow());
}

}  // namespace cm
