// Collider: the shape of a scene object for contacts and ray casts.
//
// A collider follows its object's world transform, scale included, and sits on its object's layer.
// It joins the physics world of its scene while it is enabled on an active object (OnEnable) and
// leaves it on OnDisable (also run before a destroy) or when it is freed. Colliders on templates get
// no lifecycle calls, so they never join a world. Shape and flag edits take effect at the next step.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/math.h"

namespace cm {

class Rigidbody;
class PhysicsWorld;

class Collider : public Behaviour {
 public:
  enum class Kind { Box, Sphere, Mesh };

  /// A trigger reports overlaps (enter/exit) and never collides.
  bool isTrigger = false;

  Collider() = default;
  Collider(const Collider& o) : Behaviour(o), isTrigger(o.isTrigger) {}
  ~Collider() override;

  virtual Kind kind() const = 0;
  /// The shape's box in the object's local frame (before scale).
  virtual Bounds localBounds() const = 0;

  /// The rigid body on this object or the nearest ancestor, or null.
  Rigidbody* attachedRigidbody() const;
  /// World axis-aligned box around the shape.
  Bounds bounds() const;

  void OnEnable() override;
  void OnDisable() override;

  /// The world this collider is registered with (null when not registered).
  PhysicsWorld* world() const { return world_; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  void* proxy_ = nullptr;  // owned by the world
};

}  // namespace cm
