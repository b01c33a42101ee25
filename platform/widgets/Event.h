// Event: a list of handlers a widget calls (a click, a changed value, an edit ended).
//
// Two kinds of handler: plain functions, and handlers bound to a target object. A bound handler
// holds its target as a Ref, so when a template is copied the copy's event calls the copy's
// behaviour, and a handler whose target is gone is skipped. Handlers added or removed while the
// event runs take effect from its next call.
#pragma once

#include <functional>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace cm {

template <class... Args>
class Event {
 public:
  void AddListener(std::function<void(Args...)> f) {
    if (f) handlers_.push_back({Ref<Object>(), [f](Object*, Args... a) { f(a...); }});
  }
  /// Calls target->method(args...) while the target lives; copies of templates remap the target.
  template <class T>
  void AddListener(T* target, void (T::*method)(Args...)) {
    handlers_.push_back({Ref<Object>(target), [method](Object* o, Args... a) { (static_cast<T*>(o)->*method)(a...); }});
  }
  /// Calls f(*target, args...) while the target lives; f must not capture scene pointers.
  template <class T, class F, class = std::enable_if_t<std::is_invocable_v<F, T&, Args...>>>
  void AddListener(T* target, F f) {
    handlers_.push_back({Ref<Object>(target), [f](Object* o, Args... a) { f(*static_cast<T*>(o), a...); }});
  }
  void RemoveAllListeners() { handlers_.clear(); }
  int listenerCount() const { return static_cast<int>(handlers_.size()); }

  void Invoke(Args... args) const {
    std::vector<Handler> copy = handlers_;
    for (const Handler& h : copy) {
      if (h.bound) {
        Object* o = h.target.get();
        if (!o) continue;
        h.call(o, args...);
      } else {
        h.call(nullptr, args...);
      }
    }
  }

 private:
  struct Handler {
    Handler(Ref<Object> t, std::function<void(Object*, Args...)> c) : target(std::move(t)), call(std::move(c)) {
      bound = target.get() != nullptr;
    }
    Ref<Object> target;
    std::function<void(Object*, Args...)> call;
    bool bound = false;
  };
  std::vector<Handler> handlers_;
};

}  // namespace cm
