// Behaviour: code and state attached to a scene object.
//
// Lifecycle, driven by the scene and the engine frame:
//   Setup      once, when the object is first active in a live scene (created or copied active)
//   OnEnable   each time the behaviour becomes enabled on an active object
//   Start      once, at the start phase of the next frame, before its first FrameTick
//   FrameTick / LateTick   every frame while enabled and active
//   OnDisable  when it stops being enabled-and-active (also before OnDestroy)
//   OnDestroy  when its destroy is applied
// Behaviours must be copyable (templates are copied); store references to other objects as Ref<T>
// so copies of a template remap them. Derive through BehaviourT<Derived> to get Clone().
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/BehaviourPool.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace cm {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class Routine;

class Behaviour : public Object {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& o) : Object(o), enabled_(o.enabled_) {}
  Behaviour& operator=(const Behaviour&) = delete;
  ~Behaviour() override = default;

  virtual std::unique_ptr<Behaviour> Clone() const = 0;

  // Pooled storage: behaviours made together sit together (see BehaviourPool.h).
  static void* operator new(size_t size) { return BehaviourPool::Allocate(size); }
  static void operator delete(void* p, size_t size) noexcept { BehaviourPool::Free(p, size); }

  virtual void Setup() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base versions mark the behaviour so the frame loop stops calling what it does not use.
  virtual void FrameTick() { noTick_ = true; }
  virtual void LateTick() { noLateTick_ = true; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  /// On a camera's object: just before and after that camera draws (window only).
  virtual void OnBeforeDraw() {}
  virtual void OnAfterDraw() {}
  virtual void OnOverlapEnter(Collider* /*other*/) {}
  virtual void OnOverlapExit(Collider* /*other*/) {}
  virtual void OnContactEnter(const Collision& /*collision*/) {}
  virtual void OnContactExit(const Collision& /*collision*/) {}

  SceneObject* sceneObject() const { return owner_; }
  Transform* transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled and its object active in the hierarchy of a live scene.
  bool isShownAndEnabled() const { return shownAndEnabled_; }

  /// Registers a routine whose first step has already run; it resumes at the frame boundaries
  /// its waits name and stops when this behaviour or its object is destroyed.
  void StartRoutine(Routine&& routine);
  void StopAllRoutines();

  /// The first behaviour of type T on this behaviour's object (not pending destroy), or null.
  template <class T>
  T* GetBehaviour() const;

 private:
  template <class T>
  friend T* FindBehaviour(const std::vector<std::unique_ptr<Behaviour>>& list);
  const std::vector<std::unique_ptr<Behaviour>>* OwnerBehaviours() const;

  friend class SceneObject;
  friend class Scene;
  void SetShownAndEnabled(bool on);
  // The scene calls these just before Setup and just after OnDestroy (and when it goes); the
  // single-instance base (SingleInstance.h) keeps its static field with them.
  virtual void RegisterInstance() {}
  virtual void UnregisterInstance() {}

  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool setupDone_ = false;
  bool started_ = false;
  bool startQueued_ = false;
  bool shownAndEnabled_ = false;
  bool destroyPending_ = false;
  bool noTick_ = false;
  bool noLateTick_ = false;
};

/// First behaviour of type T in `list` that is not pending destroy.
template <class T>
T* FindBehaviour(const std::vector<std::unique_ptr<Behaviour>>& list) {
  for (auto& b : list)
    if (!b->destroyPending_)
      if (T* t = dynamic_cast<T*>(b.get())) return t;
  return nullptr;
}

template <class T>
T* Behaviour::GetBehaviour() const {
  const auto* list = OwnerBehaviours();
  return list ? FindBehaviour<T>(*list) : nullptr;
}

/// CRTP helper: gives a behaviour its Clone() from its copy constructor.
template <class Derived, class Base = Behaviour>
class BehaviourT : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Behaviour> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace cm

