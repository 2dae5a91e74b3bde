/*
 * Turns one staged build into a template that can be copied many times without parsing it again.
 * The constructor replaces the build's object pointers with positions in its object list, so a
 * parent, root or reference target can be found in a copy by the same number. Stamp creates the
 * objects, copies their field values and finally re-points the fields that name other objects.
 * Release hands over the original objects, so stamping has to be finished before it is called.
 */
#include "engine/scene/prefab_template.h"

#include <algorithm>
#include <unordered_map>

#include "engine/scene/load_error.h"
#include "engine/scene/reflection.h"

namespace tc {

PrefabTemplate::PrefabTemplate(StagedObjects built) : _original(std::move(built)) {
  // A parent, owner or target that is not in the build makes at() throw, so the indices stay
  // within this list. For Room, Desk and Lamp, each inside the one before, the parent indices
  // become kNoParent, 0 and 1.
  std::unordered_map<const GameObject*, size_t> indexOf;
  for (size_t i = 0; i < _original.objects.size(); ++i) indexOf[_original.objects[i].get()] = i;
  for (const auto& original : _original.objects) {
    const Node* parent = original->GetNode().Parent();
    _parentIndex.push_back(parent ? indexOf.at(&parent->GetGameObject()) : kNoParent);
  }
  for (const GameObject* root : _original.roots) _rootIndex.push_back(indexOf.at(root));
  for (StagedObjects::ReferenceRead& read : _original.referenceReads) {
    const GameObject& owner = read.component->GetGameObject();
    const auto& components = owner.Components();
    auto component = std::find_if(components.begin(), components.end(),
                                  [&](const auto& candidate) { return candidate.get() == read.component; });
    // The component is kept by its position, since Stamp attaches a copy's components in the same
    // order. The FieldInfo pointer belongs to the registered type, not to the build.
    ReferenceField entry{indexOf.at(&owner),
                         static_cast<size_t>(component - components.begin()),
                         read.component->Type()->FindField(read.field),
                         std::move(read.value),
                         {}};
    for (const GameObject* target : read.targets) entry.targets.push_back(indexOf.at(target));
    _referenceFields.push_back(std::move(entry));
  }
  _original.referenceReads.clear();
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
  PointReferencesAtCopies(copy);
  return copy;
}

StagedObjects PrefabTemplate::Release() {
  // The indices go together with the objects they number.
  _parentIndex.clear();
  _rootIndex.clear();
  _referenceFields.clear();
  return std::move(_original);
}

void PrefabTemplate::PointReferencesAtCopies(StagedObjects& copy) const {
  // The copied fields still point into the template. Reading the field's value again asks for the
  // same objects in the same order as the build did, and each is answered with its copy.
  for (const ReferenceField& entry : _referenceFields) {
    GameObject& owner = *copy.objects[entry.object];
    Component& component = *owner.Components()[entry.component];
    LoadContext context;
    context.engine = &owner.GetEngine();
    entry.field->read(component, entry.value, context);
    // targets[i] answers pending[i], so with a differing count objects would be paired with the
    // wrong requests; the load stops instead.
    if (context.pending.size() != entry.targets.size())
      throw LoadError(owner.Path() + ": a copied reference asked for other objects");
    for (size_t i = 0; i < entry.targets.size(); ++i) {
      std::string error = context.pending[i].assign(copy.objects[entry.targets[i]].get());
      if (!error.empty()) throw LoadError(owner.Path() + ": " + error);
    }
  }
}

}  // namespace tc
