// GameObject: a named, tagged scene object with an active flag, one Node and its components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/component.h"
#include "engine/core/node.h"
#include "engine/core/ref.h"

namespace tc {

class Engine;

inline constexpr std::string_view kUntagged = "Untagged";

class GameObject {
 public:
  GameObject(Engine& engine, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }

  // Its own flag, and whether it and all its parents are active.
  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  Node& GetNode() { return _node; }
  const Node& GetNode() const { return _node; }
  Engine& GetEngine() const { return *_engine; }
  // "/Root/Child/Name", from the scene root.
  std::string Path() const;
  // False once Destroy has been asked for it (the object itself goes at the end of the frame).
  bool IsAlive() const { return _life.Alive() && !_destroyRequested; }

  // Adds a component; on an active object of the running scene it awakes and is enabled at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *component;
    // Looked up once per type: a level adds thousands of components of a few types, and the
    // registry's lookup hashes the type's name.
    static const TypeInfo* const registered = RegisteredType(typeid(T));
    Attach(std::move(component), HooksOf<T>(), registered);
    return added;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& component : _components) {
      if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : _components) {
      if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
  }
  // Depth first from this object; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  // The same components in the same order, each handed to `visit` without a list: for calls made
  // every frame.
  template <class T, class Visit>
  void ForEachComponentInChildren(Visit&& visit, bool includeInactive = false) const;
  // This object first, then each parent in turn.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  // Room for `count` components, for code that makes many objects of a known make-up.
  void ReserveComponents(size_t count) { _components.reserve(count); }

 private:
  friend class Component;
  friend class Engine;
  friend class Node;
  friend class SceneBuilder;
  friend class PrefabTemplate;
  friend const std::shared_ptr<LifeToken>& LifeTokenOf(const GameObject& object);

  static const TypeInfo* RegisteredType(const std::type_info& type);
  void Attach(std::unique_ptr<Component> component, HookMask hooks, const TypeInfo* type);
  // For the scene builder: attached, but nothing runs until the object is made live.
  Component& AttachStaged(std::unique_ptr<Component> component, const TypeInfo& type);
  void OnParentChanged();
  void RefreshActiveInHierarchy();

  Engine* _engine;
  std::string _name;
  std::string _tag{kUntagged};
  Node _node{*this};
  std::vector<std::unique_ptr<Component>> _components;
  Life _life;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;
  // Registered with the engine: its components run. Objects of a scene still being built are not.
  bool _live = false;
  bool _destroyRequested = false;
  bool _survivesLoads = false;
};

// An object by a slash-separated path whose first step names one of `roots` ("HUD/Canvas"); the
// first root of that name that holds the rest of the path.
GameObject* FindByPath(std::string_view path, const std::vector<GameObject*>& roots);

inline const std::shared_ptr<LifeToken>& LifeTokenOf(const GameObject& object) { return object._life.Token(); }
inline const std::shared_ptr<LifeToken>& LifeTokenOf(const Node& node) { return LifeTokenOf(node.GetGameObject()); }

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy && _live) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const Node* child : _node.Children()) {
    if (T* found = child->GetGameObject().GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  ForEachComponentInChildren<T>([&found](T* component) { found.push_back(component); }, includeInactive);
  return found;
}

template <class T, class Visit>
void GameObject::ForEachComponentInChildren(Visit&& visit, bool includeInactive) const {
  if (!includeInactive && !_activeInHierarchy && _live) return;
  for (const auto& component : _components) {
    if (auto* match = dynamic_cast<T*>(component.get())) visit(match);
  }
  for (const Node* child : _node.Children())
    child->GetGameObject().ForEachComponentInChildren<T>(visit, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Node* node = &_node; node; node = node->Parent()) {
    if (T* found = node->GetGameObject().GetComponent<T>()) return found;
  }
  return nullptr;
}

}  // namespace tc
