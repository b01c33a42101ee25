// Ref<T>: a weak handle to a scene object, transform or behaviour.
//
// It reads as null once its target is destroyed, so no stored reference ever dangles. While a
// template is being copied (CopyContext active) every Ref copied registers its address, so the
// copy can retarget references that point inside the copied hierarchy to the new objects.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"

namespace cm {

class RefBase;

/// Collects the Refs copied while a hierarchy is cloned; one at a time, main thread only.
class CopyContext {
 public:
  CopyContext() : previous_(current_) { current_ = this; }
  ~CopyContext() { current_ = previous_; }
  CopyContext(const CopyContext&) = delete;
  CopyContext& operator=(const CopyContext&) = delete;

  static void Register(RefBase* r) {
    if (current_) current_->refs_.push_back(r);
  }
  /// Points every collected reference whose target is a key of `map` at the mapped object.
  void Remap(const std::unordered_map<const Object*, Object*>& map);

 private:
  std::vector<RefBase*> refs_;
  CopyContext* previous_;
  static inline CopyContext* current_ = nullptr;
};

class RefBase {
 public:
  RefBase() = default;
  RefBase(const RefBase& o) : obj_(o.obj_), life_(o.life_) { CopyContext::Register(this); }
  RefBase& operator=(const RefBase& o) {
    obj_ = o.obj_;
    life_ = o.life_;
    CopyContext::Register(this);
    return *this;
  }
  RefBase(RefBase&&) noexcept = default;
  RefBase& operator=(RefBase&&) noexcept = default;

  Object* object() const { return (obj_ && life_ && life_->alive) ? obj_ : nullptr; }
  void reset() {
    obj_ = nullptr;
    life_.reset();
  }

 protected:
  explicit RefBase(Object* o) { set(o); }
  void set(Object* o) {
    obj_ = o;
    life_ = o ? o->life() : nullptr;
  }
  const Object* target() const { return obj_; }

 private:
  Object* obj_ = nullptr;
  std::shared_ptr<Life> life_;
  friend class CopyContext;
};

inline void CopyContext::Remap(const std::unordered_map<const Object*, Object*>& map) {
  for (RefBase* r : refs_) {
    auto it = map.find(r->obj_);
    if (it != map.end()) r->set(it->second);
  }
  refs_.clear();
}

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : RefBase(p ? static_cast<Object*>(const_cast<std::remove_const_t<T>*>(p)) : nullptr) {}
  template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
  Ref(const Ref<U>& o) : RefBase(static_cast<Object*>(static_cast<T*>(o.get()))) {}

  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const {
    T* p = get();
    if (!p) throw NullReference("reference to a missing or destroyed object");
    return p;
  }
  T& operator*() const { return *operator->(); }
  operator T*() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
};

}  // namespace cm
