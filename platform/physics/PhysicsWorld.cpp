/*
 * Keeps a process-wide list of installed worlds, and in each world the lists of its colliders and
 * bodies. Add sets the component's world_ pointer, which then guards against a second add or a
 * remove from the wrong world; removal clears it before the backend hook runs.
 */
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace cm {

namespace {
std::vector<PhysicsWorld*>& installed() {
  static std::vector<PhysicsWorld*> worlds;
  return worlds;
}
}  // namespace

// Clears the pointers directly instead of calling Remove: the derived part is already gone at this
// point, so the pure virtual OnRemove must not be reached.
PhysicsWorld::~PhysicsWorld() {
  Uninstall();
  // The backend should have detached already; make sure no collider keeps pointing here.
  for (Collider* c : colliders_) c->world_ = nullptr, c->proxy_ = nullptr;
  for (Rigidbody* b : bodies_) b->world_ = nullptr;
}

PhysicsWorld* PhysicsWorld::ForScene(const Scene* scene) {
  if (!scene) return nullptr;
  auto& w = installed();
  // Searches newest first, so of two worlds installed for one scene the later one answers.
  for (auto it = w.rbegin(); it != w.rend(); ++it)
    if ((*it)->scene() == scene) return *it;
  return nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return Engine::hasCurrent() ? ForScene(&Engine::current().scene()) : nullptr; }

void PhysicsWorld::Install() {
  auto& w = installed();
  if (std::find(w.begin(), w.end(), this) == w.end()) w.push_back(this);
}

void PhysicsWorld::Uninstall() {
  auto& w = installed();
  w.erase(std::remove(w.begin(), w.end(), this), w.end());
}

void PhysicsWorld::Add(Collider* c) {
  if (!c || c->world_) return;
  c->world_ = this;
  colliders_.push_back(c);
  c->proxy_ = OnAdd(c);
}

void PhysicsWorld::Remove(Collider* c) {
  if (!c || c->world_ != this) return;
  // The proxy is saved before the fields are cleared, since OnRemove still needs it; a nested
  // Remove of the same collider returns early.
  void* p = c->proxy_;
  c->world_ = nullptr;
  c->proxy_ = nullptr;
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), c), colliders_.end());
  OnRemove(c, p);
}

void PhysicsWorld::Add(Rigidbody* b) {
  if (!b || b->world_) return;
  b->world_ = this;
  ++bodyEpoch_;
  bodies_.push_back(b);
  OnAdd(b);
}

void PhysicsWorld::Remove(Rigidbody* b) {
  if (!b || b->world_ != this) return;
  b->world_ = nullptr;
  ++bodyEpoch_;
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), b), bodies_.end());
  OnRemove(b);
}

void PhysicsWorld::DetachAll() {
  while (!colliders_.empty()) Remove(colliders_.back());
  while (!bodies_.empty()) Remove(bodies_.back());
}

void* PhysicsWorld::proxyOf(const Collider* c) { return c->proxy_; }

}  // namespace cm
