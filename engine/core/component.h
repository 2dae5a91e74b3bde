// Component: the base of everything attached to a GameObject, with the activation hooks.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/ref.h"

namespace tc {

class Behaviour;
class Engine;
class GameObject;
class Node;
struct TypeInfo;

class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& GetGameObject() const { return *_gameObject; }
  Node& GetNode() const;
  Engine& GetEngine() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;

  // The registered type, or null for a type that is only built in code.
  const TypeInfo* Type() const { return _type; }
  // The component as a behaviour, or null: a virtual call where a cast cost more, since a level
  // creates and tears down thousands of components.
  virtual Behaviour* AsBehaviour() { return nullptr; }
  std::uint64_t CreationId() const { return _creationId; }
  // False once its object has been destroyed.
  bool Alive() const { return _life.Alive(); }

 protected:
  // Called once when the object is first active (after a scene's references are resolved).
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class SceneBuilder;
  template <class T>
  friend class Ref;
  friend const std::shared_ptr<LifeToken>& LifeTokenOf(const Component& component);

  GameObject* _gameObject = nullptr;
  const TypeInfo* _type = nullptr;
  Life _life;
  std::uint64_t _creationId = 0;
  bool _enabled = true;
  bool _awoken = false;
  // Whether OnEnable has run without a matching OnDisable.
  bool _enabledCalled = false;
};

inline const std::shared_ptr<LifeToken>& LifeTokenOf(const Component& component) { return component._life.Token(); }

}  // namespace tc
