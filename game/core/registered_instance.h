// RegisteredInstance: a manager class's static Instance — read by anyone, written only by the class.
#pragma once

#include "engine/core/ref.h"

namespace tc {

// Held as a Ref, so an instance whose object was destroyed, or whose scene was unloaded, reads as
// absent.
template <class T>
class RegisteredInstance {
 public:
  T* Get() const { return _instance.Get(); }
  explicit operator bool() const { return static_cast<bool>(_instance); }
  T* operator->() const { return _instance.Get(); }
  T& operator*() const { return *_instance; }

 private:
  friend T;

  // A later object of the class replaces an earlier one.
  void Register(T& instance) { _instance = Ref<T>(instance); }

  Ref<T> _instance;
};

}  // namespace tc
