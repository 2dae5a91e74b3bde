// Ref<T>: a weak handle to an object, node or component that tests false once its target is gone.
#pragma once

#include <memory>
#include <type_traits>

namespace tc {

// Shared between a target and every Ref to it; the target clears it when it is destroyed.
struct LifeToken {
  bool alive = true;
};

// A target's side of its Refs: whether it lives, and the token they share, made when the first Ref
// is taken: most of a level's objects and components never get one, and a token apiece was an
// allocation apiece at every level start.
class Life {
 public:
  bool Alive() const { return _alive; }
  void End() {
    _alive = false;
    if (_token) _token->alive = false;
  }
  const std::shared_ptr<LifeToken>& Token() const {
    if (!_token) _token = std::make_shared<LifeToken>(LifeToken{_alive});
    return _token;
  }

 private:
  bool _alive = true;
  mutable std::shared_ptr<LifeToken> _token;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : _target(target) {
    if (target) _life = LifeTokenOf(*target);
  }
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : _life(other._life), _target(other._target) {}

  // The target while it exists, otherwise null.
  T* Get() const { return (_life && _life->alive) ? _target : nullptr; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  void Reset() {
    _life.reset();
    _target = nullptr;
  }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  template <class U>
  friend class Ref;

  std::shared_ptr<const LifeToken> _life;
  T* _target = nullptr;
};

}  // namespace tc
