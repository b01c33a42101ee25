// BulletPhysics: the physics world on Bullet, stepped by the engine.
//
// Install it into an engine with one line; it registers as an engine system, serves that
// engine's scene and picks up colliders already enabled there:
//     cm::BulletPhysics physics(engine);
// Declare it after the engine (or destroy it first): it takes itself out of the engine on exit.
//
// Contacts and determinism. Each step syncs every collider from its transform (scale baked into
// the shape, rebuilt when scale, size or mesh changes: BulletShape), runs the broadphase and
// narrowphase on cleared manifolds, keeps only points at distance <= 0, and hands the touching
// pairs to the ContactTracker, which compares them with the last step's and calls the behaviours
// (exits, then enters, in the colliders' creation order; see platform/physics/ContactTracker.h).
// Pairs whose two colliders did not move or change since the last step keep their answer without
// a narrowphase, and so do pairs under one root that only moved with it (their relative pose is
// unchanged). Trigger pairs only learn whether they touch: their penetration depth is never
// measured.
#pragma once

#include <memory>

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace cm {

class BulletPhysics : public EngineSystem, public PhysicsWorld {
 public:
  explicit BulletPhysics(Engine& engine);
  ~BulletPhysics() override;

  void PhysicsStep(float dt) override;

  const Scene* scene() const override;
  bool Raycast(const Ray& ray, RayHit& hit, float maxDistance, int layerMask) override;

  /// Number of touching pairs after the last step (for tests and tools).
  size_t contactCount() const;

 protected:
  void* OnAdd(Collider* c) override;
  void OnRemove(Collider* c, void* proxy) override;

 private:
  struct Impl;
  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cm
