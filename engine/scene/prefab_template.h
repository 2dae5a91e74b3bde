// PrefabTemplate: a prefab built once and kept staged, then stamped out as fresh copies. A level
// spawns some prefabs by the thousand (the terrain's help pieces), where reading the prefab's JSON
// for each one was most of the level's start.
#pragma once

#include "engine/scene/scene_builder.h"

namespace tc {

class PrefabTemplate {
 public:
  // Whether a build can be kept: a copied reference would still point into the template.
  static bool CanKeep(const StagedObjects& built) { return !built.holdsReferences && !built.roots.empty(); }
  explicit PrefabTemplate(StagedObjects built) : _original(std::move(built)) {}

  // Objects equal to the template's as it was built, not yet running, to go under `parent`.
  StagedObjects Stamp(Node* parent) const;

 private:
  StagedObjects _original;
};

}  // namespace tc
