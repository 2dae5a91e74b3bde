#include "engine/scene/prefab_template.h"

#include <unordered_map>

#include "engine/scene/reflection.h"

namespace tc {

StagedObjects PrefabTemplate::Stamp(Node* parent) const {
  StagedObjects copy;
  copy.parent = parent;
  copy.objects.reserve(_original.objects.size());
  std::unordered_map<const GameObject*, GameObject*> copyOf;
  // Parents come before their children in the list, so each parent's copy already exists.
  for (const auto& original : _original.objects) {
    auto object = std::make_unique<GameObject>(original->GetEngine(), original->Name());
    object->SetTag(original->Tag());
    object->_activeSelf = original->_activeSelf;
    Node& node = object->GetNode();
    const Node& originalNode = original->GetNode();
    if (const Node* originalParent = originalNode.Parent())
      node.SetParent(&copyOf.at(&originalParent->GetGameObject())->GetNode(), false);
    node.SetLocalPosition(originalNode.LocalPosition());
    node.SetLocalRotation(originalNode.LocalRotation());
    node.SetLocalScale(originalNode.LocalScale());
    for (const auto& component : original->Components()) {
      const TypeInfo& type = *component->Type();
      Component& fresh = object->AttachStaged(type.create(), type);
      for (const FieldInfo& field : type.fields) field.copy(fresh, *component);
    }
    copyOf[original.get()] = object.get();
    copy.objects.push_back(std::move(object));
  }
  for (const GameObject* root : _original.roots) copy.roots.push_back(copyOf.at(root));
  return copy;
}

}  // namespace tc
