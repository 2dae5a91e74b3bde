#include "engine/scene/prefab_template.h"

#include <unordered_map>

#include "engine/scene/reflection.h"

namespace tc {

PrefabTemplate::PrefabTemplate(StagedObjects built) : _original(std::move(built)) {
  std::unordered_map<const GameObject*, size_t> indexOf;
  for (size_t i = 0; i < _original.objects.size(); ++i) indexOf[_original.objects[i].get()] = i;
  for (const auto& original : _original.objects) {
    const Node* parent = original->GetNode().Parent();
    _parentIndex.push_back(parent ? indexOf.at(&parent->GetGameObject()) : kNoParent);
  }
  for (const GameObject* root : _original.roots) _rootIndex.push_back(indexOf.at(root));
}

StagedObjects PrefabTemplate::Stamp(Node* parent) const {
  StagedObjects copy;
  copy.parent = parent;
  copy.objects.reserve(_original.objects.size());
  // Parents come before their children in the list, so each parent's copy already exists.
  for (size_t i = 0; i < _original.objects.size(); ++i) {
    const GameObject& original = *_original.objects[i];
    auto object = std::make_unique<GameObject>(original.GetEngine(), original.Name());
    object->SetTag(original.Tag());
    object->_activeSelf = original._activeSelf;
    Node& node = object->GetNode();
    const Node& originalNode = original.GetNode();
    if (_parentIndex[i] != kNoParent) node.SetParent(&copy.objects[_parentIndex[i]]->GetNode(), false);
    node.SetLocalPosition(originalNode.LocalPosition());
    node.SetLocalRotation(originalNode.LocalRotation());
    node.SetLocalScale(originalNode.LocalScale());
    for (const auto& component : original.Components()) {
      const TypeInfo& type = *component->Type();
      Component& fresh = object->AttachStaged(type.create(), type);
      for (const FieldInfo& field : type.fields) field.copy(fresh, *component);
    }
    copy.objects.push_back(std::move(object));
  }
  copy.roots.reserve(_rootIndex.size());
  for (size_t index : _rootIndex) copy.roots.push_back(copy.objects[index].get());
  return copy;
}

}  // namespace tc
