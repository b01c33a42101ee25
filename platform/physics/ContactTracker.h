// ContactTracker: the contact bookkeeping of a physics world, apart from the library that finds
// the touching pairs.
//
// Each step the backend hands over the pairs touching now; the tracker compares them with the
// last step's and calls the behaviours: exits first, then enters, each list in the colliders'
// creation order (their object's creation, their place on it, their registration). A pair with a
// trigger on either side is an overlap (OnOverlapEnter/Exit, given the other collider); two solid
// colliders make a contact (OnContactEnter/Exit, given a Collision describing the other side).
// Each side is told in turn, the earlier collider first. Callbacks go to every live behaviour of
// the collider's object (disabled ones too), then of its body's object when that differs.
// A collider that leaves the world (disabled, destroyed), even during the callbacks, ends its
// pairs silently.
#pragma once

#include <cstdint>
#include <tuple>
#include <vector>

#include "platform/math/math.h"

namespace cm {

class Collider;
class Rigidbody;
class SceneObject;

/// What the bookkeeping knows of a collider in a world. A backend's proxy extends it and keeps
/// the fields current from the scene before it reports pairs.
struct ColliderEntry {
  /// Stable order: the object's creation, the collider's place on it, its registration.
  using Order = std::tuple<uint64_t, uint64_t, uint64_t>;

  Collider* collider = nullptr;
  SceneObject* owner = nullptr;  ///< the collider's object
  Rigidbody* body = nullptr;     ///< the body on the object or the nearest ancestor, or null
  bool trigger = false;
  Order order;
  bool removed = false;  ///< left the world: its pairs end without callbacks
};

struct ContactPair {
  enum class Kind { Overlap, Contact };
  ColliderEntry* a = nullptr;  ///< the earlier of the two (set by the tracker)
  ColliderEntry* b = nullptr;
  Kind kind = Kind::Contact;   ///< set by the tracker from the sides' trigger flags
  Vector3 point;               ///< a world point where they touch (contacts only)
};

class ContactTracker {
 public:
  /// The order of `c`, registered as the world's `registration`-th collider.
  static ColliderEntry::Order OrderOf(const Collider& c, uint64_t registration);
  /// Whether a pair can report anything: not two parts of one object or of one body, and a
  /// trigger on either side or a body on either side.
  static bool Interacts(const ColliderEntry& a, const ColliderEntry& b);

  /// The pairs touching now, sides in any order, repeats allowed; pairs that cannot report are
  /// dropped. Calls the exits and enters against the last step's pairs. `now` is used as scratch
  /// and comes back holding no meaningful content (its storage is reused, so steady steps do not
  /// allocate).
  void Update(std::vector<ContactPair>& now);
  /// Marks `e` as gone and ends its pairs without callbacks. True while the callbacks of an
  /// Update run: then `e` must stay alive until that Update returns.
  bool Leave(ColliderEntry& e);

  /// The pairs touching after the last Update, sorted.
  const std::vector<ContactPair>& touching() const { return touching_; }

 private:
  void Send(const ContactPair& c, bool enter, const ColliderEntry& self, const ColliderEntry& other) const;

  std::vector<ContactPair> touching_;
  std::vector<ContactPair> exits_, enters_;  // scratch of Update
  int dispatching_ = 0;
};

}  // namespace cm
