/*
 * Turns each step's list of touching pairs into enter and exit callbacks. Update drops pairs that
 * cannot report, brings the rest into one canonical sorted form, and compares them with touching_,
 * the previous step's list in that same form. Send then calls the behaviours on one side of a
 * pair, rechecking the removed flags as it goes, because a callback can make Leave run in the
 * middle of the dispatch.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <utility>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace cm {

namespace {
// The contact point is left out, so a lasting pair whose point moves is still the same pair. The
// kind is part of the key: when a trigger flag flips, the old kind exits and the new kind enters.
bool Before(const ContactPair& x, const ContactPair& y) {
  return std::tie(x.a->order, x.b->order, x.kind) < std::tie(y.a->order, y.b->order, y.kind);
}

bool SamePair(const ContactPair& x, const ContactPair& y) { return x.a == y.a && x.b == y.b && x.kind == y.kind; }

// Behaviours to call for a collider: its object's, then its body's object's when that differs.
std::vector<std::pair<Behaviour*, std::shared_ptr<Life>>> Targets(const ColliderEntry& e) {
  // Holding each Life by shared_ptr lets Send test alive after an earlier callback has destroyed
  // the behaviour, when the raw pointer may no longer be followed.
  std::vector<std::pair<Behaviour*, std::shared_ptr<Life>>> r;
  auto add = [&r](SceneObject* o) {
    for (auto& b : o->behaviours()) r.emplace_back(b.get(), b->life());
  };
  add(e.owner);
  if (e.body && e.body->sceneObject() && e.body->sceneObject() != e.owner) add(e.body->sceneObject());
  return r;
}
}  // namespace

ColliderEntry::Order ContactTracker::OrderOf(const Collider& c, uint64_t registration) {
  SceneObject* o = c.sceneObject();
  uint64_t slot = 0;
  for (auto& b : o->behaviours()) {
    if (b.get() == &c) break;
    ++slot;
  }
  return {o->creationIndex(), slot, registration};
}

bool ContactTracker::Interacts(const ColliderEntry& a, const ColliderEntry& b) {
  if (a.removed || b.removed || a.owner == b.owner) return false;
  // Two null bodies must not count as one shared body, hence the first test.
  if (a.body && a.body == b.body) return false;
  return a.trigger || b.trigger || a.body || b.body;
}

void ContactTracker::Update(std::vector<ContactPair>& now) {
  now.erase(std::remove_if(now.begin(), now.end(),
                           [](const ContactPair& c) { return !c.a || !c.b || !Interacts(*c.a, *c.b); }),
            now.end());
  for (ContactPair& c : now) {
    // With the sides in a fixed order, (A, B) and (B, A) become equal, so unique can merge them.
    // Order and kind must both be settled before the sort, which compares them.
    if (c.b->order < c.a->order) std::swap(c.a, c.b);
    c.kind = (c.a->trigger || c.b->trigger) ? ContactPair::Kind::Overlap : ContactPair::Kind::Contact;
  }
  std::sort(now.begin(), now.end(), Before);
  now.erase(std::unique(now.begin(), now.end(), SamePair), now.end());

  exits_.clear();
  enters_.clear();
  // If P and Q touched before and Q and R touch now, P exits, R enters and Q triggers no call.
  // Both inputs must be sorted by Before.
  std::set_difference(touching_.begin(), touching_.end(), now.begin(), now.end(), std::back_inserter(exits_), Before);
  std::set_difference(now.begin(), now.end(), touching_.begin(), touching_.end(), std::back_inserter(enters_), Before);
  // Swapped ahead of the callbacks, so touching() already shows the new state to them; the
  // caller's vector receives the old storage.
  touching_.swap(now);
  ++dispatching_;
  for (const ContactPair& c : exits_) {
    Send(c, false, *c.a, *c.b);
    Send(c, false, *c.b, *c.a);
  }
  for (const ContactPair& c : enters_) {
    Send(c, true, *c.a, *c.b);
    Send(c, true, *c.b, *c.a);
  }
  --dispatching_;
  // Pairs of colliders that left during the callbacks end silently.
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                 [](const ContactPair& c) { return c.a->removed || c.b->removed; }),
                  touching_.end());
}

bool ContactTracker::Leave(ColliderEntry& e) {
  e.removed = true;
  // Here exits_ and enters_ may still point at the entry, and Update prunes touching_ itself after
  // its loops.
  if (dispatching_) return true;  // this step's callbacks may still name it
  touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                 [&e](const ContactPair& c) { return c.a == &e || c.b == &e; }),
                  touching_.end());
  return false;
}

void ContactTracker::Send(const ContactPair& c, bool enter, const ColliderEntry& self, const ColliderEntry& other) const {
  if (self.removed || other.removed) return;
  Collision col;
  if (c.kind == ContactPair::Kind::Contact) {
    col.collider = other.collider;
    col.sceneObject = other.owner;
    col.transform = other.owner->transform();
    col.rigidbody = other.body;
    col.point = c.point;
  }
  for (auto& target : Targets(self)) {
    Behaviour* b = target.first;  // a plain name: lambdas cannot capture structured bindings in clang 14
    if (!target.second->alive || self.removed || other.removed) continue;
    Collider* oc = other.collider;
    if (c.kind == ContactPair::Kind::Overlap) {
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

}  // namespace cm
