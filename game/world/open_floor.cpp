/*
 * Cuts the listed world rectangles out of the terrain grids, once per component. Start cuts
 * immediately if the grids are built and otherwise defers through a zero-delay Invoke.
 * CutOpenFloor shifts a rectangle into a grid's coordinates, hands it to ExecuteClip as a
 * RectShape, then switches off the help pieces by world position.
 */
#include "game/world/open_floor.h"

#include "engine/core/engine.h"
#include "game/core/tags.h"
#include "game/world/destructible_terrain.h"

namespace tc {

TC_REGISTER_COMPONENT(OpenFloor);

namespace {

bool Inside(Vec2 point, const Vec4& rect) {
  return point.x > rect.x && point.x < rect.z && point.y > rect.y && point.y < rect.w;
}

// The help pieces are the grid's children, one a cell, at the cell's lower corner.
void SwitchOffHelpPiecesIn(DestructibleTerrain& terrain, const Vec4& rect) {
  // Half a block turns a corner into a centre: with blocks of 1, a piece at (2, 3) is tested at
  // (2.5, 3.5).
  float half = terrain.BlockSize() * 0.5f;
  for (Node* child : terrain.GetNode().Children()) {
    GameObject& piece = child->GetGameObject();
    if (!piece.CompareTag(tags::kTerrainHelpPart)) continue;
    Vec3 corner = child->Position();
    if (Inside(Vec2(corner.x + half, corner.z + half), rect)) piece.SetActive(false);
  }
}

}  // namespace

void OpenFloor::Start() {
  if (TerrainsAreBuilt()) {
    CutOpenFloor();
    return;
  }
  Invoke(&OpenFloor::CutOpenFloor, "CutOpenFloor", 0);
}

bool OpenFloor::TerrainsAreBuilt() const {
  for (DestructibleTerrain* terrain : GetEngine().FindAll<DestructibleTerrain>()) {
    if (!terrain->IsBuilt()) return false;
  }
  // With no terrain at all this is true, and the cut is spent on nothing.
  return true;
}

void OpenFloor::CutOpenFloor() {
  if (_cut) return;
  _cut = true;
  for (DestructibleTerrain* terrain : GetEngine().FindAll<DestructibleTerrain>()) {
    Vec2 offset = terrain->GetPositionOffset();
    for (const Vec4& rect : _rects) {
      // For an offset of (1, 2), the rectangle (4, 6, 8, 10) becomes (3, 4) to (7, 8).
      RectShape shape(Vec2(rect.x, rect.y) - offset, Vec2(rect.z, rect.w) - offset);
      terrain->ExecuteClip(shape);
      SwitchOffHelpPiecesIn(*terrain, rect);
    }
  }
}

RectShape::RectShape(Vec2 lower, Vec2 upper) : _lower(lower), _upper(upper) {
  // Clockwise, as the circle clippers cut.
  _vertices = {VectorEx::ToIntPoint(lower), VectorEx::ToIntPoint(Vec2(lower.x, upper.y)), VectorEx::ToIntPoint(upper),
               VectorEx::ToIntPoint(Vec2(upper.x, lower.y))};
}

bool RectShape::CheckBlockOverlapping(Vec2 p, float size) {
  float half = size * 0.5f;
  // Here p is the block's centre; the strict comparisons leave out blocks that merely touch an
  // edge.
  return p.x + half > _lower.x && p.x - half < _upper.x && p.y + half > _lower.y && p.y - half < _upper.y;
}

}  // namespace tc
