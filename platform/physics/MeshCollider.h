// MeshCollider: a collider shaped by a mesh. Convex: the convex hull of the vertices (may move, may
// be a trigger). Not convex: the triangles themselves, meant as static geometry (walls with holes).
// Without a mesh of its own it takes its object's MeshHolder mesh when it is set up.
// Edits to the mesh (Mesh::version) or to `convex` are picked up at the next physics step.
#pragma once

#include <memory>

#include "platform/math/Mesh.h"
#include "platform/physics/Collider.h"

namespace cm {

class MeshCollider : public BehaviourT<MeshCollider, Collider> {
 public:
  std::shared_ptr<Mesh> commonMesh;
  bool convex = false;

  Kind kind() const override { return Kind::Mesh; }
  Bounds localBounds() const override;
  void Setup() override;
};

}  // namespace cm
