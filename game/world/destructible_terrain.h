// DestructibleTerrain: the diggable slab — a grid of square blocks sized from its origin marker,
// the clip operation that subtracts shapes from them, and the help pieces at every cell.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/node.h"
#include "engine/render/material.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_contents.h"
#include "game/world/block_geometry.h"
#include "game/world/block_simplification.h"
#include "game/world/i_clip.h"
#include "game/world/vector_ex.h"

namespace tc {

class DestructibleBlock;
class Engine;

class DestructibleTerrain : public Behaviour {
 public:
  static void Reflect(TypeBuilder<DestructibleTerrain>& t);
  // A grid needs its marker and a block side above zero.
  std::string Validate() const;
  // A block material for the level's ground kind.
  std::string CheckScene(const SceneContents& scene) const;

  // The grid's world x and z: a world position minus this is a point of the grid.
  Vec2 GetPositionOffset() const;
  // Subtracts the shape from every block it may touch; true when at least one block overlapped.
  bool ExecuteClip(IClip& clip);

  // The block of column x and row y, or null outside the grid or before the blocks are built.
  DestructibleBlock* GetBlock(int x, int y) const;
  int ResolutionX() const { return resolutionX; }
  int ResolutionY() const { return resolutionY; }
  float BlockSize() const { return blockSize; }
  float Depth() const { return depth; }
  bool IsBuilt() const { return !blocks.empty(); }

  // A grid built in code (tools, benchmarks, tests) with its marker; it builds its blocks on its
  // first frame, as one from a scene does.
  struct Settings {
    int columns = 10;
    int rows = 10;
    float depth = 1;
    float blockSize = 1;
    float simplifyEpsilonPercent = 0;
    std::string helpPartPrefab;
  };
  static DestructibleTerrain& Create(Engine& engine, const Settings& settings, Node* parent = nullptr);

  void Start() override;

 protected:
  void Awake() override;

 private:
  void ReadMarker();
  void RefreshEpsilon();
  void BuildBlocks();
  void LayFlatAndCentre();
  void SpawnHelpParts();

  Ref<Node> _myOrigin;
  // The help piece's prefab; none spawns no help pieces.
  std::string _terrainHelpPartPrefab;
  // The block material of each ground kind, by its number.
  std::vector<SharedMaterial> materials;
  float blockSize = 1;
  std::int64_t blockSizeScaled = 0;
  float simplifyEpsilonPercent = 0;
  std::int32_t resolutionX = 10;
  std::int32_t resolutionY = 10;
  float depth = 1;
  float width = 0;
  float height = 0;
  // Column x, row y at x + resolutionX * y. Plain pointers that cannot dangle: each block sits on
  // a child object this terrain created, the runtime destroys children with their parent, and
  // nothing destroys a block's object on its own. Cutting reads them every step, so no Ref check.
  std::vector<DestructibleBlock*> blocks;
  // Set immediately before each block is rebuilt.
  BlockSimplification _simplification;
  // Every block of the grid rebuilds in these.
  BlockBuildLists _buildLists;
  IntPolygons _clipResult;
};

}  // namespace tc
