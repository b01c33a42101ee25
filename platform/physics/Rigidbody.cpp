/*
 * Gathers forces between steps and integrates them into velocity and pose. AddForce either queues
 * a push for the next step or changes the velocity at once, depending on the mode; Integrate
 * drains the queue, adds gravity and damping, and writes the transform.
 */
#include "platform/physics/Rigidbody.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace cm {

// The copy starts with no world and no pending pushes: it has to register through its own
// OnEnable.
Rigidbody::Rigidbody(const Rigidbody& o)
    : BehaviourT(o),
      isKinematic(o.isKinematic),
      useGravity(o.useGravity),
      freezeRotation(o.freezeRotation),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      velocity(o.velocity),
      angularVelocity(o.angularVelocity) {}

Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(this);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
  float m = mass > 0 ? mass : 1.0f;
  switch (mode) {
    case ForceMode::Force: pendingForce_ += force; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: velocity += force / m; break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

void Rigidbody::MovePosition(Vector3 p) {
  if (Transform* t = transform()) t->setPosition(p);
}

void Rigidbody::MoveRotation(Quaternion q) {
  if (Transform* t = transform()) t->setRotation(q);
}

void Rigidbody::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::ForScene(sceneObject() ? sceneObject()->scene() : nullptr)) w->Add(this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(this);
}

void Rigidbody::Integrate(float dt, Vector3 gravity) {
  Vector3 force = pendingForce_;
  Vector3 accel = pendingAcceleration_;
  // Cleared ahead of the early returns, so pushes queued on a kinematic body do not pile up and
  // burst out once it turns dynamic.
  pendingForce_ = Vector3();
  pendingAcceleration_ = Vector3();
  if (isKinematic || dt <= 0) return;
  Transform* t = transform();
  if (!t) return;
  float m = mass > 0 ? mass : 1.0f;
  if (useGravity) accel += gravity;
  accel += force / m;
  // Semi-implicit Euler: velocity first, then position from the new velocity.
  velocity += accel * dt;
  // Dividing keeps the factor between 0 and 1 however long the step: drag 2 with dt 0.5 halves the
  // velocity, where a factor of 1 - drag * dt would already stop it.
  if (drag > 0) velocity *= 1.0f / (1.0f + drag * dt);
  t->setPosition(t->position() + velocity * dt);
  if (freezeRotation) {
    angularVelocity = Vector3();
    return;
  }
  if (angularDrag > 0) angularVelocity *= 1.0f / (1.0f + angularDrag * dt);
  float w = angularVelocity.magnitude();
  // The threshold avoids dividing by a near-zero speed. The new turn multiplies from the left
  // because angularVelocity is in world axes.
  if (w > 1e-6f) t->setRotation(Quaternion::AngleAxis(w * dt * Rad2Deg, angularVelocity / w) * t->rotation());
}

}  // namespace cm
