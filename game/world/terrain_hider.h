// TerrainHider: the ground-coloured cover over a buried pickup takes the level's ground material.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_contents.h"

namespace tc {

class TerrainHider : public Behaviour {
 public:
  static void Reflect(TypeBuilder<TerrainHider>& t) {
    t.Field("_hiderMesh", &TerrainHider::_hiderMesh).Field("_meshesMaterial", &TerrainHider::_meshesMaterial);
  }

  std::string CheckScene(const SceneContents& scene) const;
  void Start() override;

 private:
  Ref<MeshRenderer> _hiderMesh;
  // One per ground kind, by its number.
  std::vector<SharedMaterial> _meshesMaterial;
};

}  // namespace tc
