// Object: the base of everything the scene graph owns (scene objects, transforms, behaviours).
//
// Each object carries a shared life token. Weak references (Ref<T>) hold the token and read as
// null once it is cleared, which happens when a deferred destroy is applied at the end of a frame.
// A copy of an object is a new object with a fresh token.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace cm {

struct Life {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<Life>()) {}
  Object(const Object&) : life_(std::make_shared<Life>()) {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() { life_->alive = false; }

  const std::shared_ptr<Life>& life() const { return life_; }
  bool alive() const { return life_->alive; }

 protected:
  std::shared_ptr<Life> life_;
  friend class Scene;
  friend class SceneObject;
};

/// Raised when code goes through a null or destroyed reference; the engine logs it and goes on.
class NullReference : public std::runtime_error {
 public:
  explicit NullReference(const std::string& what) : std::runtime_error(what) {}
};

/// A singleton the scene must have set up; a missing one is a scene fault, reported as a null
/// reference (logged by the engine) rather than a crash.
template <class T>
T& Required(T* p, const char* name) {
  if (!p) throw NullReference(std::string(name) + " is not set up");
  return *p;
}

}  // namespace cm
