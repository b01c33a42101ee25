/*
 * Registers a collider with its scene's physics world on enable, withdraws it on disable or
 * destruction, and derives the world box from the local box each shape supplies.
 */
#include "platform/physics/Collider.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace cm {

Collider::~Collider() {
  if (world_) world_->Remove(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  SceneObject* o = sceneObject();
  return o ? o->GetBehaviourInParent<Rigidbody>() : nullptr;
}

Bounds Collider::bounds() const {
  Bounds lb = localBounds();
  const Transform* t = transform();
  if (!t) return lb;
  Matrix4x4 m = t->localToWorldMatrix();
  Vector3 mn = lb.min(), mx = lb.max();
  Bounds r(m.MultiplyPoint3x4(mn), Vector3());
  // The bits of i pick a corner: 5 (binary 101) takes max x, min y, max z. Corner 0 already seeded
  // r.
  for (int i = 1; i < 8; ++i) {
    Vector3 p((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
    r.Encapsulate(m.MultiplyPoint3x4(p));
  }
  return r;
}

void Collider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::ForScene(sceneObject() ? sceneObject()->scene() : nullptr)) w->Add(this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(this);
}

}  // namespace cm
