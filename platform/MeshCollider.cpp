/*
 * Gives a mesh collider its local bounds and, at setup, falls back to the mesh of its object's
 * MeshFilter.
 */
#include "platform/MeshCollider.h"

#include "platform/MeshFilter.h"
#include "platform/SceneObject.h"

namespace cm {

Bounds MeshCollider::localBounds() const {
  if (!sharedMesh || sharedMesh->vertices.empty()) return Bounds();
  Vector3 mn = sharedMesh->vertices[0], mx = mn;
  // Measured from the vertices, so an outdated Mesh::bounds does no harm here.
  for (const Vector3& v : sharedMesh->vertices) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  Bounds b;
  b.SetMinMax(mn, mx);
  return b;
}

void MeshCollider::Setup() {
  if (!sharedMesh)
    if (MeshFilter* f = GetBehaviour<MeshFilter>()) sharedMesh = f->sharedMesh;
}

}  // namespace cm
