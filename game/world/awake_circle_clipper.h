// AwakeCircleClipper: one circle cut of its own, a second after the level starts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"
#include "game/world/i_clip.h"

namespace tc {

class DestructibleTerrain;

class AwakeCircleClipper : public Behaviour, public IClip {
 public:
  static void Reflect(TypeBuilder<AwakeCircleClipper>& t) {
    t.Field("diameter", &AwakeCircleClipper::diameter).Field("segmentCount", &AwakeCircleClipper::segmentCount);
    t.Method("CutOnStart", &AwakeCircleClipper::CutOnStart);
  }

  std::string Validate() const;
  void Start() override;
  void CutOnStart();
  // The circle around `center`, into the vertex list.
  void BuildVertices(Vec2 center);

  // A fresh circle around the clip position.
  const IntPolygon& GetVertices() override;
  ClipBounds GetBounds() override;
  bool CheckBlockOverlapping(Vec2 p, float size) override;

  float Radius() const { return radius; }
  const IntPolygon& Vertices() const { return vertices; }
  // "(3.5, -2.0)": one decimal place, with a point whatever the locale.
  static std::string FormatPoint(Vec2 point);

  float diameter = 1.2f;
  int segmentCount = 10;

 protected:
  void Awake() override { radius = diameter * 0.5f; }

 private:
  std::vector<Ref<DestructibleTerrain>> terrains;
  float radius = 1.2f;
  Vec2 clipPosition{0};
  Vec2 currentTouchPoint{0};
  IntPolygon vertices;
};

}  // namespace tc
