// RuntimeCircleClipper: cuts a circle around its own ground position out of every terrain grid,
// every frame while it is active — the digging of the characters and the level's one-off cuts.
#pragma once

#include <string>

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"
#include "game/world/i_clip.h"

namespace tc {

class DestructibleTerrain;

class RuntimeCircleClipper : public Behaviour, public IClip {
 public:
  static void Reflect(TypeBuilder<RuntimeCircleClipper>& t) {
    t.Field("radius", &RuntimeCircleClipper::radius)
        .Field("segmentCount", &RuntimeCircleClipper::segmentCount)
        .Field("DisableOnStart", &RuntimeCircleClipper::DisableOnStart);
    t.Method("DisableClipper", &RuntimeCircleClipper::DisableClipper);
  }

  std::string Validate() const;
  void Start() override;
  void Update() override;
  // Switches the clipper's own object off.
  void DisableClipper();

  const IntPolygon& GetVertices() override { return vertices; }
  ClipBounds GetBounds() override;
  bool CheckBlockOverlapping(Vec2 p, float size) override;
  bool MayCut(const IntPolygons& ground) override;

  Vec2 CurrentTouchPoint() const { return currentTouchPoint; }

  float radius = 1.2f;
  int segmentCount = 10;
  bool DisableOnStart = false;

 private:
  std::vector<Ref<DestructibleTerrain>> terrains;
  Vec2 currentTouchPoint{0};
  IntPolygon vertices;
};

}  // namespace tc
