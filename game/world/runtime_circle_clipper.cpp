/*
 * Recuts a circle at the object's ground position on each Update, for the terrains gathered in
 * Start. The clipper is itself the clip shape, so its touch point and vertices are shared state
 * that the IClip methods read.
 */
#include "game/world/runtime_circle_clipper.h"

#include "engine/core/engine.h"
#include "game/world/circle_shape.h"
#include "game/world/destructible_terrain.h"
#include "game/world/polygon_clip.h"

namespace tc {

TC_REGISTER_COMPONENT(RuntimeCircleClipper);

std::string RuntimeCircleClipper::Validate() const { return CircleShape::CheckSegmentCount(segmentCount); }

void RuntimeCircleClipper::Start() {
  terrains.clear();
  for (DestructibleTerrain* terrain : GetEngine().FindAll<DestructibleTerrain>()) terrains.emplace_back(terrain);
  if (DisableOnStart) Invoke(&RuntimeCircleClipper::DisableClipper, "DisableClipper", 0.1f);
}

void RuntimeCircleClipper::Update() {
  Vec3 position = GetNode().Position();
  for (const Ref<DestructibleTerrain>& terrain : terrains) {
    // A terrain destroyed since Start is skipped.
    if (!terrain) continue;
    // Both the centre and the vertices must be rebuilt before ExecuteClip, since each grid has its
    // own offset.
    currentTouchPoint = Vec2(position.x, position.z) - terrain->GetPositionOffset();
    CircleShape::BuildVertices(currentTouchPoint, radius, segmentCount, vertices);
    terrain->ExecuteClip(*this);
  }
}

void RuntimeCircleClipper::DisableClipper() { GetGameObject().SetActive(false); }

ClipBounds RuntimeCircleClipper::GetBounds() { return CircleShape::BoundsOf(currentTouchPoint, radius); }

bool RuntimeCircleClipper::CheckBlockOverlapping(Vec2 p, float size) {
  return CircleShape::SquareOverlaps(currentTouchPoint, radius, p, size);
}

// Tests the vertices of the latest build, so it answers for the terrain Update handled last.
bool RuntimeCircleClipper::MayCut(const IntPolygons& ground) { return PolygonClip::ConvexOverlaps(vertices, ground); }

}  // namespace tc
