// PrefabTemplate: a prefab (or a scene file) built once and kept staged, then stamped out as fresh
// copies. A level spawns some prefabs by the thousand (the terrain's help pieces), where reading the
// prefab's JSON for each one was most of the level's start; a lost level loads its scene again.
#pragma once

#include "engine/scene/scene_builder.h"

namespace tc {

struct FieldInfo;

class PrefabTemplate {
 public:
  // Whether a build can be kept: a copied reference would still point into the template.
  static bool CanKeep(const StagedObjects& built) { return !built.holdsReferences && !built.roots.empty(); }
  explicit PrefabTemplate(StagedObjects built);

  // Objects equal to the template's as it was built, not yet running, to go under `parent`.
  StagedObjects Stamp(Node* parent) const;
  // The template's own objects, handed over; the template is empty afterwards.
  StagedObjects Release();

 private:
  static constexpr size_t kNoParent = static_cast<size_t>(-1);

  StagedObjects _original;
  // Per object, the index of its parent in the list (parents come first), and of each root: a
  // stamp by the thousand looks up nothing.
  std::vector<size_t> _parentIndex;
  std::vector<size_t> _rootIndex;
  // A field that names objects of the build, read again on each copy and pointed at the copies.
  struct ReferenceField {
    size_t object;
    size_t component;
    const FieldInfo* field;
    nlohmann::json value;
    std::vector<size_t> targets;
  };
  std::vector<ReferenceField> _referenceFields;

  void PointReferencesAtCopies(StagedObjects& copy) const;
};

}  // namespace tc
