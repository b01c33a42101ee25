/*
 * Computes a mesh's local box by scanning its vertices, and fills in a missing mesh from the
 * object's MeshHolder.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/core/MeshHolder.h"
#include "platform/core/SceneObject.h"

namespace cm {

Bounds MeshCollider::localBounds() const {
  if (!commonMesh || commonMesh->vertices.empty()) return Bounds();
  // Starting from a vertex, not from zero, keeps the origin from stretching the box.
  Vector3 mn = commonMesh->vertices[0], mx = mn;
  for (const Vector3& v : commonMesh->vertices) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  Bounds b;
  b.SetMinMax(mn, mx);
  return b;
}

void MeshCollider::Setup() {
  if (!commonMesh)
    if (MeshHolder* f = GetBehaviour<MeshHolder>()) commonMesh = f->commonMesh;
}

}  // namespace cm
