// TerrainController: the level's ground kind, which picks the block, hider and tool look.
#pragma once

#include <cstddef>
#include <optional>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"
#include "game/flow/enumerations.h"
#include "game/flow/registered_instance.h"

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

  TerrainType Type = TerrainType::Sand;

 protected:
  void Awake() override { Instance.Register(*this); }
};

}  // namespace tc
