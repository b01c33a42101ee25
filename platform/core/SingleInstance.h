// SingleInstance<T>: the base of a behaviour that exists once and is reached through a static
// field of its class (GameController::gc, UIController::uic, ...).
//
// The scene registers the instance just before its set-up, and clears the registration just after
// its destroy and when the scene itself goes, but only while it is still the registered one: a
// second instance set up later takes over, and destroying the first then leaves the second in
// place. So the field never outlives the behaviour it points at. ResetAll() clears every field at
// once, for a fresh game in the same process (the app's launch, test fixtures).
//
// A class names its field as a reference to the slot, so code reads and writes it as a pointer:
//   class GameController : public SingleInstance<GameController> {
//    public:
//     static inline GameController*& gc = Slot();
#pragma once

#include "platform/core/Behaviour.h"

namespace cm {

template <class T>
class SingleInstance;

/// The reset of every single-instance field, whatever its type.
class SingleInstanceRegistry {
 public:
  /// Every single-instance field reads null afterwards.
  static void ResetAll();

 private:
  template <class T>
  friend class SingleInstance;
  /// Enrols the clear function of one field (once per type).
  static void Track(void (*clear)());
};

template <class T>
class SingleInstance : public BehaviourT<T> {
 protected:
  /// The registered instance; the first touch enrols it in ResetAll.
  static T*& Slot() {
    static T* instance = (SingleInstanceRegistry::Track(&Clear), nullptr);
    return instance;
  }

 private:
  static void Clear() { Slot() = nullptr; }
  void RegisterInstance() final { Slot() = static_cast<T*>(this); }
  void UnregisterInstance() final {
    if (Slot() == this) Slot() = nullptr;
  }
};

}  // namespace cm
