#include "game/world/destructible_terrain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/log.h"
#include "game/world/destructible_block.h"
#include "game/world/polygon_clip.h"
#include "game/world/terrain_controller.h"

namespace tc {

TC_REGISTER_COMPONENT(DestructibleTerrain);

namespace {

// Whether a cut left less ground than the block had; a difference never adds any. Areas are in
// integer units squared, so half a unit is far below anything a circle can take.
bool TakesArea(const BlockGeometry& before, const IntPolygons& after) {
  double afterSum = 0;
  for (const IntPolygon& polygon : after) afterSum += PolygonClip::SignedArea(polygon);
  // Holes wind against their outlines, so the sum is the net area in either winding.
  return std::abs(before.SignedAreaSum()) - std::abs(afterSum) > 0.5;
}

constexpr const char* kBlockName = "DestructableBlock";
constexpr const char* kBlockTag = "TerrainPart";

// A grid's cells become a block and a help piece each: real levels have a few hundred.
constexpr double kMostCells = 20000;
// Block corners are integer points of float × 100000; this keeps every one far inside the range.
constexpr float kLargestBlockSize = 1000;

int TruncateToInt(float value) {
  // Far outside any grid either way; the clamp keeps the conversion defined.
  return static_cast<int>(std::clamp(std::trunc(value), -1.0e9f, 1.0e9f));
}
}  // namespace

void DestructibleTerrain::Reflect(TypeBuilder<DestructibleTerrain>& t) {
  t.Field("_myOrigin", &DestructibleTerrain::_myOrigin)
      .Field("_terrainHelpPartPrefab", &DestructibleTerrain::_terrainHelpPartPrefab)
      .Field("materials", &DestructibleTerrain::materials)
      .Field("blockSize", &DestructibleTerrain::blockSize)
      .Field("simplifyEpsilonPercent", &DestructibleTerrain::simplifyEpsilonPercent);
}

std::string DestructibleTerrain::Validate() const {
  if (!_myOrigin) return "_myOrigin is not set: the grid takes its size from that marker";
  if (!(blockSize > 0) || !(blockSize <= kLargestBlockSize))
    return "blockSize must be a number above 0 and at most " + std::to_string(int(kLargestBlockSize));
  // The marker's scale x and z are the columns and rows, y the depth.
  Vec3 scale = _myOrigin->LocalScale();
  if (!std::isfinite(scale.y)) return "the depth (_myOrigin's scale y) must be a number";
  double cells = std::max(0.0, std::trunc(double(scale.x))) * std::max(0.0, std::trunc(double(scale.z)));
  if (!(cells <= kMostCells))
    return "the grid (_myOrigin's scale x by z) has more than " + std::to_string(int(kMostCells)) + " cells";
  return {};
}

DestructibleTerrain& DestructibleTerrain::Create(Engine& engine, const Settings& settings, Node* parent) {
  GameObject& object = engine.CreateObject("Terrain", parent);
  GameObject& origin = engine.CreateObject("Origin", &object.GetNode());
  origin.GetNode().SetLocalScale(
      Vec3(static_cast<float>(settings.columns), settings.depth, static_cast<float>(settings.rows)));
  auto& terrain = object.AddComponent<DestructibleTerrain>();
  terrain._myOrigin = Ref<Node>(origin.GetNode());
  terrain.blockSize = settings.blockSize;
  terrain.simplifyEpsilonPercent = settings.simplifyEpsilonPercent;
  terrain._terrainHelpPartPrefab = settings.helpPartPrefab;
  terrain.ReadMarker();
  return terrain;
}

void DestructibleTerrain::Awake() { ReadMarker(); }

// Columns and rows are the marker's scale x and z, truncated; the depth is its scale y.
void DestructibleTerrain::ReadMarker() {
  if (!_myOrigin) return;
  Vec3 scale = _myOrigin->LocalScale();
  resolutionX = std::max(0, TruncateToInt(scale.x));
  resolutionY = std::max(0, TruncateToInt(scale.z));
  depth = scale.y;
  _myOrigin->GetGameObject().SetActive(false);
}

void DestructibleTerrain::Start() {
  RefreshEpsilon();
  width = static_cast<float>(resolutionX) * blockSize;
  height = static_cast<float>(resolutionY) * blockSize;
  blockSizeScaled = VectorEx::ToInt(blockSize);
  BuildBlocks();
  LayFlatAndCentre();
  SpawnHelpParts();
}

void DestructibleTerrain::RefreshEpsilon() {
  // In double throughout: a float share of the percent (1 % as 0.0099999998) lost a whole unit.
  double tolerance = static_cast<double>(simplifyEpsilonPercent) / 100.0 * static_cast<double>(blockSize) *
                     static_cast<double>(VectorEx::float2int64);
  _simplification.epsilon = static_cast<std::int64_t>(tolerance);
}

std::string DestructibleTerrain::CheckScene(const SceneContents& scene) const {
  return TerrainController::MaterialProblem(TerrainController::TypeIndexIn(scene), materials.size());
}

Vec2 DestructibleTerrain::GetPositionOffset() const {
  Vec3 position = GetNode().Position();
  return Vec2(position.x, position.z);
}

void DestructibleTerrain::BuildBlocks() {
  if (!blocks.empty()) return;
  std::int64_t side = blockSizeScaled;
  std::optional<size_t> kind = TerrainController::TypeIndex();
  Engine& engine = GetEngine();
  // Does the scene give a block material for this ground kind? Without one the blocks have none.
  WarnOfScene(*this, TerrainController::MaterialProblem(kind, materials.size()));
  blocks.assign(static_cast<size_t>(resolutionX) * static_cast<size_t>(resolutionY), nullptr);
  // One list refilled for every cell: a level has thousands.
  IntPolygons square(1, IntPolygon(4));
  for (int x = 0; x < resolutionX; ++x) {
    for (int y = 0; y < resolutionY; ++y) {
      square[0] = {IntPoint(side * x, side * (y + 1)), IntPoint(side * x, side * y), IntPoint(side * (x + 1), side * y),
                   IntPoint(side * (x + 1), side * (y + 1))};
      GameObject& object = engine.CreateObject(kBlockName, &GetNode());
      object.SetTag(kBlockTag);
      // The block, its mesh filter and its renderer.
      object.ReserveComponents(3);
      auto& block = object.AddComponent<DestructibleBlock>();
      block.SetSimplification(_simplification);
      block.ShareBuildLists(_buildLists);
      if (kind && *kind < materials.size()) block.SetMaterial(materials[*kind]);
      blocks[static_cast<size_t>(x + resolutionX * y)] = &block;
      _simplification.SetBounds(x, y, resolutionX, resolutionY, side);
      block.UpdateGeometryWithMoreVertices(square, width, height, depth);
    }
  }
}

// The grid's plane goes flat (its x along world x, its y along world z), and the slab is centred
// on where it was placed.
void DestructibleTerrain::LayFlatAndCentre() {
  Node& node = GetNode();
  node.SetEulerAngles(Vec3(90, 0, 0));
  node.Translate(Vec3(-static_cast<float>(resolutionX) * 0.5f, depth * 0.5f, -static_cast<float>(resolutionY) * 0.5f));
}

void DestructibleTerrain::SpawnHelpParts() {
  if (_terrainHelpPartPrefab.empty()) return;
  // Made straight from the kept template rather than through the object pool: a piece is switched
  // off when touched and never handed back, so the pool's bookkeeping of thousands bought nothing.
  Engine& engine = GetEngine();
  for (int x = 0; x < resolutionX; ++x) {
    for (int y = 0; y < resolutionY; ++y) {
      GameObject* piece = engine.Instantiate(_terrainHelpPartPrefab, &GetNode());
      // A template that cannot be built fails once, with the loader's log line.
      if (!piece) return;
      piece->GetNode().SetLocalPosition(Vec3(static_cast<float>(x), static_cast<float>(y), 0));
    }
  }
}

DestructibleBlock* DestructibleTerrain::GetBlock(int x, int y) const {
  if (x < 0 || y < 0 || x >= resolutionX || y >= resolutionY || blocks.empty()) return nullptr;
  return blocks[static_cast<size_t>(x + resolutionX * y)];
}

bool DestructibleTerrain::ExecuteClip(IClip& clip) {
  // Before the first frame there is nothing to cut.
  if (blocks.empty()) return false;
  RefreshEpsilon();
  const IntPolygon& vertices = clip.GetVertices();
  ClipBounds bounds = clip.GetBounds();
  int x1 = std::max(0, TruncateToInt(bounds.lowerPoint.x / blockSize));
  if (x1 > resolutionX - 1) return false;
  int y1 = std::max(0, TruncateToInt(bounds.lowerPoint.y / blockSize));
  if (y1 > resolutionY - 1) return false;
  int x2 = std::min(resolutionX - 1, TruncateToInt(bounds.upperPoint.x / blockSize));
  if (x2 < 0) return false;
  int y2 = std::min(resolutionY - 1, TruncateToInt(bounds.upperPoint.y / blockSize));
  if (y2 < 0) return false;
  IntBox shapeBox;
  shapeBox.Add(vertices);
  bool clipped = false;
  for (int x = x1; x <= x2; ++x) {
    for (int y = y1; y <= y2; ++y) {
      Vec2 centre((static_cast<float>(x) + 0.5f) * blockSize, (static_cast<float>(y) + 0.5f) * blockSize);
      if (!clip.CheckBlockOverlapping(centre, blockSize)) continue;
      DestructibleBlock* block = blocks[static_cast<size_t>(x + resolutionX * y)];
      clipped = true;
      // Diggers follow each other through ground already cut: what is left of a block often lies
      // beside the shape, told by the block's bounds before any walk over its polygons.
      if (!block->Geometry().BoundsOverlap(shapeBox) || !clip.MayCut(block->Polygons())) continue;
      PolygonClip::Difference(block->Polygons(), vertices, _clipResult);
      // Most of a moving circle lies in ground it cut the frame before: nothing taken, nothing to rebuild.
      if (!TakesArea(block->Geometry(), _clipResult)) continue;
      _simplification.SetBounds(x, y, resolutionX, resolutionY, blockSizeScaled);
      block->UpdateGeometryWithMoreVertices(_clipResult, width, height, depth);
    }
  }
  return clipped;
}

}  // namespace tc
