#include "engine/core/game_object.h"

#include <typeindex>

#include "engine/core/engine.h"
#include "engine/scene/reflection.h"

namespace tc {

GameObject::GameObject(Engine& engine, std::string name) : _engine(&engine), _name(std::move(name)) {}

GameObject::~GameObject() {
  _life.End();
  for (auto& component : _components) component->_life.End();
  // Children are owned elsewhere; make sure none is left pointing at this node.
  for (Node* child : _node._children) child->_parent = nullptr;
  _node.DetachFromParent();
}

GameObject* FindByPath(std::string_view path, const std::vector<GameObject*>& roots) {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  for (GameObject* root : roots) {
    if (root->Name() != rootName) continue;
    if (Node* node = root->GetNode().Find(rest)) return &node->GetGameObject();
  }
  return nullptr;
}

std::string GameObject::Path() const {
  std::string path = "/" + _name;
  for (const Node* node = _node.Parent(); node; node = node->Parent()) {
    path = "/" + node->GetGameObject().Name() + path;
  }
  return path;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  RefreshActiveInHierarchy();
}

void GameObject::OnParentChanged() { RefreshActiveInHierarchy(); }

void GameObject::RefreshActiveInHierarchy() {
  const Node* parent = _node.Parent();
  bool active = _activeSelf && (!parent || parent->GetGameObject()._activeInHierarchy);
  if (active == _activeInHierarchy) return;
  _activeInHierarchy = active;
  if (_live) _engine->NotifyActivation(*this, active);
  // Walked from a copy: a hook may reparent children while we walk them. Each level of the walk
  // copies onto the end of one list kept for the purpose, so switching a tool on and off every
  // frame allocates nothing.
  thread_local std::vector<Node*> walk;
  size_t begin = walk.size();
  walk.insert(walk.end(), _node.Children().begin(), _node.Children().end());
  size_t end = walk.size();
  for (size_t i = begin; i < end; ++i) walk[i]->GetGameObject().RefreshActiveInHierarchy();
  walk.resize(begin);
}

const TypeInfo* GameObject::RegisteredType(const std::type_info& type) {
  return ComponentRegistry::Global().Find(std::type_index(type));
}

void GameObject::Attach(std::unique_ptr<Component> component, HookMask hooks, const TypeInfo* type) {
  Component& attached = *component;
  attached._gameObject = this;
  attached._type = type;
  _components.push_back(std::move(component));
  if (_live) _engine->AddLiveComponent(attached, hooks);
}

Component& GameObject::AttachStaged(std::unique_ptr<Component> component, const TypeInfo& type) {
  Component& attached = *component;
  attached._gameObject = this;
  attached._type = &type;
  _components.push_back(std::move(component));
  return attached;
}

}  // namespace tc
