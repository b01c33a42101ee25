// ValueBox<T>: a T held on the heap that is copied and destroyed with its owner, as a member by
// value would be. A header can then hold a member whose class it only declares: the owner
// declares its constructors and destructor and defaults them where T is complete, so only that
// file needs T's header. GameController holds its pieces this way, so the many files that
// include the controller do not include, nor rebuild for, the pieces.
#pragma once

#include <memory>

namespace cm {

template <class T>
class ValueBox {
 public:
  ValueBox() : p_(std::make_unique<T>()) {}
  ValueBox(const ValueBox& o) : p_(std::make_unique<T>(*o.p_)) {}

  T* operator->() const { return p_.get(); }
  T& operator*() const { return *p_; }

 private:
  std::unique_ptr<T> p_;
};

}  // namespace cm
