// TerrainController: the level's ground kind, which picks the block, hider and tool look.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_contents.h"
#include "game/core/enumerations.h"
#include "game/core/registered_instance.h"

namespace tc {

class TerrainController : public Behaviour {
 public:
  static void Reflect(TypeBuilder<TerrainController>& t) { t.Field("Type", &TerrainController::Type); }

  static inline RegisteredInstance<TerrainController> Instance;

  // The index into every per-ground-kind array; none in a scene without a controller.
  static std::optional<size_t> TypeIndex() {
    if (!Instance) return std::nullopt;
    return static_cast<size_t>(Instance->Type);
  }

  // The ground kind of the scene's controller, as TypeIndex gives it once the scene runs.
  static std::optional<size_t> TypeIndexIn(const SceneContents& scene) {
    const TerrainController* controller = scene.Find<TerrainController>();
    if (!controller) return std::nullopt;
    return static_cast<size_t>(controller->Type);
  }
  // What a per-ground-kind list of `count` materials lacks for ground kind `kind`; empty when it
  // has one or the scene names no ground kind.
  static std::string MaterialProblem(std::optional<size_t> kind, size_t count) {
    if (!kind || *kind < count) return {};
    return "has no material for ground kind " + std::to_string(*kind);
  }

  TerrainType Type = TerrainType::Sand;

 protected:
  void Awake() override { Instance.Register(*this); }
};

}  // namespace tc
