// PhysicsWorld: the interface the engine core sees of a physics backend (platform/bullet).
//
// A world serves one scene. Colliders and bodies of that scene register themselves while enabled;
// a world made after they were enabled picks them up itself. Worlds are found by scene, so tests
// may run several engines, each with its own world.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/math.h"
#include "platform/physics/RayHit.h"

namespace cm {

class Collider;
class Rigidbody;
class Scene;

class PhysicsWorld {
 public:
  PhysicsWorld() = default;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;
  virtual ~PhysicsWorld();

  /// The world serving `scene`, or null.
  static PhysicsWorld* ForScene(const Scene* scene);
  /// The world of the current engine's scene, or null.
  static PhysicsWorld* Current();

  virtual const Scene* scene() const = 0;
  virtual bool Raycast(const Ray& ray, RayHit& hit, float maxDistance, int layerMask) = 0;

  /// Called by Collider/Rigidbody; a second add or a remove of an unknown one does nothing.
  void Add(Collider* c);
  void Remove(Collider* c);
  void Add(Rigidbody* b);
  void Remove(Rigidbody* b);

 protected:
  /// Makes the world findable; the backend calls it once it is ready, and Uninstall in its destructor.
  void Install();
  void Uninstall();
  /// Detaches every registered collider and body (they stop pointing at this world).
  void DetachAll();

  virtual void* OnAdd(Collider* c) = 0;          ///< returns the backend's proxy
  virtual void OnRemove(Collider* c, void* proxy) = 0;
  virtual void OnAdd(Rigidbody*) {}
  virtual void OnRemove(Rigidbody*) {}

  static void* proxyOf(const Collider* c);
  const std::vector<Rigidbody*>& bodies() const { return bodies_; }
  /// Changes whenever a body joins or leaves, so backends can cache attachedRigidbody().
  uint64_t bodyEpoch() const { return bodyEpoch_; }

 private:
  std::vector<Rigidbody*> bodies_;
  std::vector<Collider*> colliders_;
  uint64_t bodyEpoch_ = 0;
};

}  // namespace cm
