// Terrain probe: circle cuts on a terrain grid, run through the grid's own clip operation without
// a scene, and every block's polygons, face area and wall chains as JSON. main.cpp is its command
// line; the fuzz target reads files through the same ReadProbeInput.
#pragma once

#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "game/world/destructible_terrain.h"

namespace tc {

struct ProbeCut {
  Vec2 centre{0};
  float radius = 0;
  int segments = 10;
};

struct ProbeInput {
  DestructibleTerrain::Settings grid;
  std::vector<ProbeCut> cuts;
};

// What is wrong with a probe file, naming the part of it that is wrong.
class ProbeInputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws a ProbeInputError for anything outside the documented shape and limits.
ProbeInput ReadProbeInput(const nlohmann::json& document);
nlohmann::json RunProbe(const ProbeInput& input);

}  // namespace tc
