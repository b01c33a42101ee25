#include "platform/bullet/BulletPhysics.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/bullet/BulletShape.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace cm {

namespace {

btVector3 bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 cmv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

struct Proxy : ColliderEntry {
  uint64_t id = 0;
  btCollisionObject object;
  BulletShape shape;
  bool inWorld = false;
  // Moved, reshaped or re-flagged since the last detection: its pairs need the narrowphase.
  bool dirty = true;
  // Reshaped, re-flagged or moved within its hierarchy (not only carried by its root).
  bool groupDirty = true;
  // The local values from the collider's transform up to its root (root: scale only). Two
  // colliders under one root whose chains did not change kept their relative pose exactly.
  struct Link {
    Transform* t;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
  };
  std::vector<Link> chain;
  // The root's own place at the last sync: with the chain unchanged, the world pose is too.
  Vector3 rootPosition;
  Quaternion rootRotation;
  bool posed = false;
  Vector3 lastPos;
  Quaternion lastRot;
  // Read from the scene at each sync.
  int layer = 0;
  uint64_t bodyEpoch = ~uint64_t(0);  // attachedRigidbody() is looked up again when bodies or parent change
  Transform* parent = nullptr;
};

Proxy* ProxyOf(ColliderEntry* e) { return static_cast<Proxy*>(e); }

// Whether the pair's answer may have changed since the last detection. A pair that only rode
// along with its common root (the mover carrying the block and its pieces) has the same
// relative pose, so the same answer, as before.
bool Changed(const Proxy* a, const Proxy* b) {
  if (!a->dirty && !b->dirty) return false;
  if (a->groupDirty || b->groupDirty) return true;
  return a->chain.empty() || b->chain.empty() || a->chain.back().t != b->chain.back().t;
}

// Penetration depth for the convex narrowphase. A trigger pair only asks whether the shapes
// touch, so once the distance query finds them overlapping it reports a token depth instead of
// running the expanding-polytope search; every other pair gets the full answer.
class DepthSolver : public btConvexPenetrationDepthSolver {
 public:
  bool triggerPair = false;  // set by the dispatcher for the pair about to be processed

  bool calcPenDepth(btSimplexSolverInterface& simplex, const btConvexShape* a, const btConvexShape* b,
                    const btTransform& ta, const btTransform& tb, btVector3& v, btVector3& onA, btVector3& onB,
                    btIDebugDraw* draw) override {
    if (!triggerPair) return full_.calcPenDepth(simplex, a, b, ta, tb, v, onA, onB, draw);
    // The full solver's guesses, in turn: separated shapes get the witnesses the full solver
    // would return for them; overlapping ones a token depth.
    const btVector3 guesses[] = {(tb.getOrigin() - ta.getOrigin()).safeNormalize(),
                                 (ta.getOrigin() - tb.getOrigin()).safeNormalize(),
                                 btVector3(0, 0, 1), btVector3(0, 1, 0), btVector3(1, 0, 0), btVector3(1, 1, 0),
                                 btVector3(1, 1, 1), btVector3(0, 1, 1), btVector3(1, 0, 1)};
    for (const btVector3& guess : guesses) {
      simplex.reset();
      btGjkEpaSolver2::sResults r;
      if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r)) {
        onA = r.witnesses[0];
        onB = r.witnesses[1];
        v = r.normal;
        return false;
      }
      if (r.status == btGjkEpaSolver2::sResults::Penetrating) {
        v = guess.fuzzyZero() ? btVector3(1, 0, 0) : guess.normalized();
        onA = ta.getOrigin();
        onB = onA - v * btScalar(1e-3);  // a token depth: the pair counts as touching
        return true;
      }
    }
    onA.setValue(0, 0, 0);
    onB.setValue(0, 0, 0);
    v.setValue(0, 0, 0);
    return false;
  }

 private:
  btGjkEpaPenetrationDepthSolver full_;
};

// The default configuration with the convex-convex algorithm pointed at DepthSolver.
class Configuration : public btDefaultCollisionConfiguration {
 public:
  explicit Configuration(DepthSolver* solver) {
    static_cast<btConvexConvexAlgorithm::CreateFunc*>(m_convexConvexCreateFunc)->m_pdSolver = solver;
  }
};

class Dispatcher : public btCollisionDispatcher {
 public:
  Dispatcher(btCollisionConfiguration* config, DepthSolver* solver) : btCollisionDispatcher(config), solver_(solver) {}
  bool needsCollision(const btCollisionObject* o0, const btCollisionObject* o1) override {
    auto* a = static_cast<const Proxy*>(o0->getUserPointer());
    auto* b = static_cast<const Proxy*>(o1->getUserPointer());
    // Two colliders that did not change keep last step's answer (carried over in Detect).
    const bool needed = a && b && Changed(a, b) && ContactTracker::Interacts(*a, *b);
    // The pair asked about is processed right after this answer.
    if (needed) solver_->triggerPair = a->trigger || b->trigger;
    return needed;
  }

 private:
  DepthSolver* solver_;
};

struct RayCallback : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, int mask) : ClosestRayResultCallback(from, to), mask(mask) {}
  bool needsCollision(btBroadphaseProxy* p) const override {
    auto* o = static_cast<btCollisionObject*>(p->m_clientObject);
    auto* px = static_cast<const Proxy*>(o->getUserPointer());
    if (!px || px->removed || px->layer < 0 || px->layer > 31) return false;
    return (static_cast<uint32_t>(mask) >> px->layer) & 1u;
  }
  int mask;
};

}  // namespace

struct BulletPhysics::Impl {
  DepthSolver depthSolver;
  Configuration config{&depthSolver};
  Dispatcher dispatcher{&config, &depthSolver};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<Proxy>> proxies;
  std::vector<std::unique_ptr<Proxy>> graveyard;  // removed while a step was dispatching
  ContactTracker contacts;
  // Scratch of each step, kept for their storage: steady play allocates nothing.
  std::vector<ContactPair> now;
  std::vector<Rigidbody*> moving;
  uint64_t nextId = 0;

  void BuildShape(Proxy& p, const BulletShape::Key& k) {
    if (p.inWorld) {
      world.removeCollisionObject(&p.object);
      p.inWorld = false;
    }
    p.shape.Build(*p.collider, k);
    if (p.shape.shape()) {
      p.object.setCollisionShape(p.shape.shape());
      p.lastPos = Vector3(NAN, NAN, NAN);  // force a pose write
      world.addCollisionObject(&p.object);
      p.inWorld = true;
    }
  }

  void SyncOne(Proxy& p, uint64_t epoch) {
    Collider* c = p.collider;
    Transform* t = c->transform();
    p.owner = c->sceneObject();
    p.layer = p.owner->layer;
    Rigidbody* body = p.body;
    if (p.bodyEpoch != epoch || p.parent != t->parent()) {
      body = c->attachedRigidbody();
      p.bodyEpoch = epoch;
      p.parent = t->parent();
    }
    if (body != p.body || c->isTrigger != p.trigger) p.dirty = p.groupDirty = true;
    p.trigger = c->isTrigger;
    p.body = body;
    BulletShape::Key k = BulletShape::KeyOf(*c, t->lossyScale());
    bool rebuilt = false;
    if (!p.shape.built() || !(k == p.shape.key())) {
      BuildShape(p, k);
      p.dirty = p.groupDirty = true;
      rebuilt = true;
    }
    const bool chainChanged = UpdateChain(p, t);
    if (chainChanged) p.groupDirty = true;
    if (!p.inWorld) return;
    // Most colliders stand still: the same local values all the way up give the same pose.
    Transform* root = p.chain.back().t;
    const Vector3 rp = root->localPosition();
    const Quaternion rr = root->localRotation();
    const bool rootStill = Vector3::Exactly(rp, p.rootPosition) && rr.x == p.rootRotation.x &&
                           rr.y == p.rootRotation.y && rr.z == p.rootRotation.z && rr.w == p.rootRotation.w;
    p.rootPosition = rp;
    p.rootRotation = rr;
    if (p.posed && !rebuilt && !chainChanged && rootStill) return;
    p.posed = true;
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    if (Vector3::Exactly(pos, p.lastPos) && rot.x == p.lastRot.x && rot.y == p.lastRot.y && rot.z == p.lastRot.z &&
        rot.w == p.lastRot.w)
      return;
    p.lastPos = pos;
    p.lastRot = rot;
    p.dirty = true;
    Vector3 centre = pos + rot * p.shape.offset();
    p.object.setWorldTransform(btTransform(btQuaternion(rot.x, rot.y, rot.z, rot.w), bt(centre)));
    world.updateSingleAabb(&p.object);
  }

  // Refreshes p.chain from `t`; true when anything in it changed.
  static bool UpdateChain(Proxy& p, Transform* t) {
    bool changed = false;
    size_t i = 0;
    for (; t; t = t->parent(), ++i) {
      const bool root = t->parent() == nullptr;
      Proxy::Link l{t, root ? Vector3() : t->localPosition(), root ? Quaternion() : t->localRotation(), t->localScale()};
      if (i < p.chain.size()) {
        Proxy::Link& o = p.chain[i];
        if (o.t == l.t && Vector3::Exactly(o.position, l.position) && o.rotation.x == l.rotation.x &&
            o.rotation.y == l.rotation.y && o.rotation.z == l.rotation.z && o.rotation.w == l.rotation.w &&
            Vector3::Exactly(o.scale, l.scale))
          continue;
        o = l;
      } else {
        p.chain.push_back(l);
      }
      changed = true;
    }
    if (i != p.chain.size()) {
      p.chain.resize(i);
      changed = true;
    }
    return changed;
  }

  void SyncAll(uint64_t epoch) {
    for (auto& p : proxies)
      if (!p->removed) SyncOne(*p, epoch);
  }

  // Fills `now` with this step's touching pairs.
  void Detect() {
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) dispatcher.getManifoldByIndexInternal(i)->clearManifold();
    world.computeOverlappingPairs();
    dispatcher.dispatchAllCollisionPairs(broadphase.getOverlappingPairCache(), world.getDispatchInfo(), &dispatcher);
    now.clear();
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      int best = -1;
      for (int j = 0; j < m->getNumContacts(); ++j)
        if (m->getContactPoint(j).getDistance() <= 0 &&
            (best < 0 || m->getContactPoint(j).getDistance() < m->getContactPoint(best).getDistance()))
          best = j;
      if (best < 0) continue;
      auto* a = static_cast<Proxy*>(m->getBody0()->getUserPointer());
      auto* b = static_cast<Proxy*>(m->getBody1()->getUserPointer());
      ContactPair c;
      c.a = a;
      c.b = b;
      c.point = cmv(m->getContactPoint(best).getPositionWorldOnB());
      now.push_back(c);
    }
    // Pairs whose answer cannot have changed keep it.
    for (const ContactPair& c : contacts.touching())
      if (!Changed(ProxyOf(c.a), ProxyOf(c.b))) now.push_back(c);
    for (auto& p : proxies) p->dirty = p->groupDirty = false;
  }

  void Step() {
    Detect();
    contacts.Update(now);
    graveyard.clear();
  }
};

BulletPhysics::BulletPhysics(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {
  engine_.AddSystem(this);
  Install();
  // Colliders and bodies enabled before the world existed.
  engine_.scene().ForEachActive([this](Behaviour* b) {
    if (auto* c = dynamic_cast<Collider*>(b)) Add(c);
    if (auto* r = dynamic_cast<Rigidbody*>(b)) Add(r);
  });
}

BulletPhysics::~BulletPhysics() {
  engine_.RemoveSystem(this);
  Uninstall();
  DetachAll();
}

const Scene* BulletPhysics::scene() const { return &engine_.scene(); }

size_t BulletPhysics::contactCount() const { return impl_->contacts.touching().size(); }

void* BulletPhysics::OnAdd(Collider* c) {
  auto p = std::make_unique<Proxy>();
  p->collider = c;
  p->id = impl_->nextId++;
  p->order = ContactTracker::OrderOf(*c, p->id);
  p->object.setUserPointer(p.get());
  p->object.setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE);
  Proxy* raw = p.get();
  impl_->proxies.push_back(std::move(p));
  return raw;
}

void BulletPhysics::OnRemove(Collider*, void* proxy) {
  auto* p = static_cast<Proxy*>(proxy);
  if (!p) return;
  p->removed = true;
  if (p->inWorld) {
    impl_->world.removeCollisionObject(&p->object);
    p->inWorld = false;
  }
  auto& v = impl_->proxies;
  auto it = std::find_if(v.begin(), v.end(), [p](auto& q) { return q.get() == p; });
  if (it == v.end()) return;
  std::unique_ptr<Proxy> owned = std::move(*it);
  v.erase(it);
  if (impl_->contacts.Leave(*p)) impl_->graveyard.push_back(std::move(owned));  // still named by this step's events
}

void BulletPhysics::PhysicsStep(float dt) {
  // Dynamic bodies move first so the contacts see this frame's poses.
  // A copy: integrating may add or remove bodies.
  impl_->moving.assign(bodies().begin(), bodies().end());
  for (Rigidbody* b : impl_->moving)
    if (b->world() == this && b->isShownAndEnabled()) b->Integrate(dt, Physics::gravity);
  impl_->SyncAll(bodyEpoch());
  impl_->Step();
}

bool BulletPhysics::Raycast(const Ray& ray, RayHit& hit, float maxDistance, int layerMask) {
  if (!(maxDistance > 0)) return false;
  float dist = std::min(maxDistance, 1e6f);
  impl_->SyncAll(bodyEpoch());
  btVector3 from = bt(ray.origin), to = bt(ray.origin + ray.direction * dist);
  RayCallback cb(from, to, layerMask);
  impl_->world.rayTest(from, to, cb);
  if (!cb.hasHit()) return false;
  auto* p = static_cast<Proxy*>(cb.m_collisionObject->getUserPointer());
  hit.point = cmv(cb.m_hitPointWorld);
  hit.normal = cmv(cb.m_hitNormalWorld).normalized();
  hit.distance = cb.m_closestHitFraction * dist;
  hit.collider = p->collider;
  hit.transform = p->owner->transform();
  return true;
}

}  // namespace cm
