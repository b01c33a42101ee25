// Rigidbody: makes its object (and the colliders on it and its descendants) a body.
//
// Kinematic bodies are moved only by code; they count as "having a body" for collision contacts.
// Dynamic bodies are integrated by the physics step (gravity, forces, velocities, damping) and
// their pose is written back to the transform. They report contacts but get no contact response:
// nothing here needs bodies to rest on or bounce off each other (dropped pieces fall and vanish).
// A body may be added at any time; it acts from the next step.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/math.h"

namespace cm {

class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody : public BehaviourT<Rigidbody> {
 public:
  bool isKinematic = false;
  bool useGravity = true;
  bool freezeRotation = false;
  float mass = 1.0f;           ///< kg
  float drag = 0.0f;           ///< linear damping, 1/s
  float angularDrag = 0.05f;   ///< angular damping, 1/s
  Vector3 velocity;            ///< world units per second
  Vector3 angularVelocity;     ///< radians per second, world axes

  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);
  ~Rigidbody() override;

  /// Accumulated until the next physics step.
  void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
  void MovePosition(Vector3 p);
  void MoveRotation(Quaternion q);

  void OnEnable() override;
  void OnDisable() override;

  PhysicsWorld* world() const { return world_; }

  /// Integrates one step: gravity, pending forces, damping, pose written to the transform.
  void Integrate(float dt, Vector3 gravity);

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  Vector3 pendingForce_;        // N, cleared every step
  Vector3 pendingAcceleration_; // m/s^2, cleared every step
};

}  // namespace cm
