#include "platform/bullet/BulletPhysics.h"

#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "platform/BoxCollider.h"
#include "platform/Collision.h"
#include "platform/MeshCollider.h"
#include "platform/Physics.h"
#include "platform/Rigidbody.h"
#include "platform/Scene.h"
#include "platform/SceneObject.h"
#include "platform/SphereCollider.h"

namespace cm {

namespace {

btVector3 bt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 cmv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// What the shape was built from; a change of any of it rebuilds the shape.
struct ShapeKey {
  Collider::Kind kind = Collider::Kind::Box;
  Vector3 a, b;  // box: center, size; sphere: center, (radius, 0, 0)
  const Mesh* mesh = nullptr;
  uint64_t version = 0;
  size_t counts = 0;
  bool convex = false;
  Vector3 scale;
  bool operator==(const ShapeKey& o) const {
    return kind == o.kind && Vector3::Exactly(a, o.a) && Vector3::Exactly(b, o.b) && mesh == o.mesh &&
           version == o.version && counts == o.counts && convex == o.convex && Vector3::Exactly(scale, o.scale);
  }
};

// Stable order of colliders: their object's creation, then their place on it, then registration.
using Order = std::tuple<uint64_t, uint64_t, uint64_t>;

struct Proxy {
  Collider* collider = nullptr;
  uint64_t id = 0;
  Order order;
  bool removed = false;
  btCollisionObject object;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btTriangleMesh> triangles;  // kept alive for a triangle-mesh shape
  bool inWorld = false;
  bool hasKey = false;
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
  ShapeKey key;
  Vector3 offset;  // shape centre in the object's frame, scaled
  Vector3 lastPos;
  Quaternion lastRot;
  // Read from the scene at each sync.
  bool trigger = false;
  int layer = 0;
  Rigidbody* body = nullptr;
  SceneObject* owner = nullptr;
  uint64_t bodyEpoch = ~uint64_t(0);  // attachedRigidbody() is looked up again when bodies or parent change
  Transform* parent = nullptr;
};

enum class PairKind { Trigger, Collision };

struct Contact {
  Proxy* a;  // a->order < b->order
  Proxy* b;
  PairKind kind;
  Vector3 point;
};

bool Before(const Contact& x, const Contact& y) {
  return std::tie(x.a->order, x.b->order, x.kind) < std::tie(y.a->order, y.b->order, y.kind);
}

bool SamePair(const Contact& x, const Contact& y) { return x.a == y.a && x.b == y.b && x.kind == y.kind; }

// Whether a pair can report anything; read from the last sync.
bool Interacts(const Proxy* a, const Proxy* b) {
  // Parts of one object or of one body never touch each other.
  if (a->removed || b->removed || a->owner == b->owner) return false;
  if (a->body && a->body == b->body) return false;
  return a->trigger || b->trigger || a->body || b->body;
}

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
    const bool needed = a && b && Changed(a, b) && Interacts(a, b);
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
  std::vector<Contact> touching;                  // last step's pairs, sorted
  // Scratch of each step, kept for their storage.
  std::vector<Contact> now, exits, enters;
  std::vector<Rigidbody*> moving;
  uint64_t nextId = 0;
  int dispatching = 0;

  void BuildShape(Proxy& p, const ShapeKey& k) {
    if (p.inWorld) {
      world.removeCollisionObject(&p.object);
      p.inWorld = false;
    }
    p.shape.reset();
    p.triangles.reset();
    p.offset = Vector3();
    Vector3 s(std::fabs(k.scale.x), std::fabs(k.scale.y), std::fabs(k.scale.z));
    switch (k.kind) {
      case Collider::Kind::Box: {
        auto box = std::make_unique<btBoxShape>(bt(Vector3::Scale(k.b, s) * 0.5f));
        box->setMargin(0);  // exact faces: a hair's gap must stay a gap
        p.shape = std::move(box);
        p.offset = Vector3::Scale(k.a, k.scale);
        break;
      }
      case Collider::Kind::Sphere:
        p.shape = std::make_unique<btSphereShape>(k.b.x * std::max(s.x, std::max(s.y, s.z)));
        p.offset = Vector3::Scale(k.a, k.scale);
        break;
      case Collider::Kind::Mesh: {
        auto* mc = static_cast<MeshCollider*>(p.collider);
        const Mesh* m = mc->sharedMesh.get();
        if (!m || m->vertices.empty()) break;
        if (k.convex) {
          std::vector<Vector3> pts;
          pts.reserve(m->vertices.size());
          for (const Vector3& v : m->vertices) pts.push_back(Vector3::Scale(v, k.scale));
          // Cut meshes repeat each corner per face; the hull needs each point once.
          std::sort(pts.begin(), pts.end(), [](Vector3 x, Vector3 y) { return std::tie(x.x, x.y, x.z) < std::tie(y.x, y.y, y.z); });
          pts.erase(std::unique(pts.begin(), pts.end(), [](Vector3 x, Vector3 y) { return Vector3::Exactly(x, y); }),
                    pts.end());
          KeepHullCorners(pts);
          auto hull = std::make_unique<btConvexHullShape>();
          for (const Vector3& v : pts) hull->addPoint(bt(v), false);
          hull->recalcLocalAabb();
          hull->setMargin(0);  // the default 0.04 inflates the hull: a fitting block would touch
          p.shape = std::move(hull);
        } else {
          auto tri = std::make_unique<btTriangleMesh>();
          const int n = m->vertexCount();
          for (size_t i = 0; i + 2 < m->triangles.size(); i += 3) {
            int a = m->triangles[i], b = m->triangles[i + 1], c = m->triangles[i + 2];
            if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
            tri->addTriangle(bt(Vector3::Scale(m->vertices[a], k.scale)), bt(Vector3::Scale(m->vertices[b], k.scale)),
                             bt(Vector3::Scale(m->vertices[c], k.scale)));
          }
          if (tri->getNumTriangles() == 0) break;
          p.shape = std::make_unique<btBvhTriangleMeshShape>(tri.get(), true);
          p.triangles = std::move(tri);
        }
        break;
      }
    }
    p.key = k;
    p.hasKey = true;
    if (p.shape) {
      p.object.setCollisionShape(p.shape.get());
      p.lastPos = Vector3(NAN, NAN, NAN);  // force a pose write
      world.addCollisionObject(&p.object);
      p.inWorld = true;
    }
  }

  // Drops the points that are no corner of their hull (split points along edges, points on
  // faces, near-twins of a corner): each support query of the narrowphase scans every point.
  // The corners kept are the input points themselves, so the hull's faces stay where they were.
  static void KeepHullCorners(std::vector<Vector3>& pts) {
    if (pts.size() <= 8) return;
    btConvexHullComputer hull;
    if (hull.compute(&pts[0].x, sizeof(Vector3), static_cast<int>(pts.size()), 0, 0) < 0 || hull.vertices.size() < 4)
      return;
    // The computer rounds its corners to its own grid; each is matched back to the input point.
    std::vector<char> keep(pts.size(), 0);
    for (int i = 0; i < hull.vertices.size(); ++i) {
      const Vector3 c = cmv(hull.vertices[i]);
      size_t best = 0;
      float bestD = INFINITY;
      for (size_t j = 0; j < pts.size(); ++j) {
        const float d = (pts[j] - c).sqrMagnitude();
        if (d < bestD) bestD = d, best = j;
      }
      keep[best] = 1;
    }
    size_t n = 0;
    for (size_t j = 0; j < pts.size(); ++j)
      if (keep[j]) pts[n++] = pts[j];
    pts.resize(n);
  }

  static ShapeKey KeyOf(Collider* c, Vector3 scale) {
    ShapeKey k;
    k.kind = c->kind();
    k.scale = scale;
    switch (k.kind) {
      case Collider::Kind::Box: {
        auto* b = static_cast<BoxCollider*>(c);
        k.a = b->center;
        k.b = b->size;
        break;
      }
      case Collider::Kind::Sphere: {
        auto* s = static_cast<SphereCollider*>(c);
        k.a = s->center;
        k.b = Vector3(s->radius, 0, 0);
        break;
      }
      case Collider::Kind::Mesh: {
        auto* m = static_cast<MeshCollider*>(c);
        k.mesh = m->sharedMesh.get();
        k.convex = m->convex;
        if (k.mesh) {
          k.version = k.mesh->version;
          k.counts = k.mesh->vertices.size() * 1000003u + k.mesh->triangles.size();
        }
        break;
      }
    }
    return k;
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
    ShapeKey k = KeyOf(c, t->lossyScale());
    bool rebuilt = false;
    if (!p.hasKey || !(k == p.key)) {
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
    Vector3 centre = pos + rot * p.offset;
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

  // Fills `now` with this step's touching pairs, sorted (a member: steady play reuses its storage).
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
      if (!a || !b || !Interacts(a, b)) continue;
      Vector3 point = cmv(m->getContactPoint(best).getPositionWorldOnB());
      if (b->order < a->order) std::swap(a, b);
      now.push_back({a, b, (a->trigger || b->trigger) ? PairKind::Trigger : PairKind::Collision, point});
    }
    for (const Contact& c : touching)
      if (!Changed(c.a, c.b) && Interacts(c.a, c.b)) now.push_back(c);
    for (auto& p : proxies) p->dirty = p->groupDirty = false;
    std::sort(now.begin(), now.end(), Before);
    now.erase(std::unique(now.begin(), now.end(), SamePair), now.end());
  }

  // Behaviours to call for a collider: its object's, then its body's object's when that differs.
  static std::vector<std::pair<Behaviour*, std::shared_ptr<Life>>> Targets(const Proxy& p) {
    std::vector<std::pair<Behaviour*, std::shared_ptr<Life>>> r;
    auto add = [&r](SceneObject* o) {
      for (auto& b : o->behaviours()) r.emplace_back(b.get(), b->life());
    };
    add(p.owner);
    if (p.body && p.body->sceneObject() && p.body->sceneObject() != p.owner) add(p.body->sceneObject());
    return r;
  }

  static void Send(const Contact& c, bool enter, Proxy* self, Proxy* other) {
    if (self->removed || other->removed) return;
    Collision col;
    if (c.kind == PairKind::Collision) {
      col.collider = other->collider;
      col.sceneObject = other->owner;
      col.transform = other->owner->transform();
      col.rigidbody = other->body;
      col.point = c.point;
    }
    for (auto& target : Targets(*self)) {
      Behaviour* b = target.first;  // a plain name: lambdas cannot capture structured bindings in clang 14
      if (!target.second->alive || self->removed || other->removed) continue;
      Collider* oc = other->collider;
      if (c.kind == PairKind::Trigger) {
        if (enter)
          Scene::Call(b, "OnOverlapEnter", [b, oc] { b->OnOverlapEnter(oc); });
        else
          Scene::Call(b, "OnOverlapExit", [b, oc] { b->OnOverlapExit(oc); });
      } else {
        if (enter)
          Scene::Call(b, "OnContactEnter", [b, &col] { b->OnContactEnter(col); });
        else
          Scene::Call(b, "OnContactExit", [b, &col] { b->OnContactExit(col); });
      }
    }
  }

  void Dispatch() {
    exits.clear();
    enters.clear();
    std::set_difference(touching.begin(), touching.end(), now.begin(), now.end(), std::back_inserter(exits), Before);
    std::set_difference(now.begin(), now.end(), touching.begin(), touching.end(), std::back_inserter(enters), Before);
    touching.swap(now);
    ++dispatching;
    for (const Contact& c : exits) {
      Send(c, false, c.a, c.b);
      Send(c, false, c.b, c.a);
    }
    for (const Contact& c : enters) {
      Send(c, true, c.a, c.b);
      Send(c, true, c.b, c.a);
    }
    --dispatching;
    // Pairs of colliders that left during the callbacks end silently.
    touching.erase(std::remove_if(touching.begin(), touching.end(), [](const Contact& c) { return c.a->removed || c.b->removed; }),
                   touching.end());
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

size_t BulletPhysics::contactCount() const { return impl_->touching.size(); }

void* BulletPhysics::OnAdd(Collider* c) {
  auto p = std::make_unique<Proxy>();
  p->collider = c;
  p->id = impl_->nextId++;
  SceneObject* o = c->sceneObject();
  uint64_t slot = 0;
  for (auto& b : o->behaviours()) {
    if (b.get() == c) break;
    ++slot;
  }
  p->order = Order(o->creationIndex(), slot, p->id);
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
  if (impl_->dispatching) {
    impl_->graveyard.push_back(std::move(owned));  // events of this step may still name it
  } else {
    auto& t = impl_->touching;
    t.erase(std::remove_if(t.begin(), t.end(), [p](const Contact& c) { return c.a == p || c.b == p; }), t.end());
  }
}

void BulletPhysics::PhysicsStep(float dt) {
  // Dynamic bodies move first so the contacts see this frame's poses.
  // A copy: integrating may add or remove bodies.
  impl_->moving.assign(bodies().begin(), bodies().end());
  for (Rigidbody* b : impl_->moving)
    if (b->world() == this && b->isActiveAndEnabled()) b->Integrate(dt, Physics::gravity);
  impl_->SyncAll(bodyEpoch());
  impl_->Detect();
  impl_->Dispatch();
}

bool BulletPhysics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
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
