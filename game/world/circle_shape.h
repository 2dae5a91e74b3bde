// CircleShape: the circle polygon every circle clipper cuts with, and a plain clip shape built on
// it for cuts made without a scene object.
#pragma once

#include <string>

#include "game/world/i_clip.h"
#include "game/world/polygon_clip.h"

namespace tc {

class CircleShape : public IClip {
 public:
  CircleShape() = default;
  CircleShape(Vec2 center, float radius, int segmentCount);

  // A clipper's circle is rebuilt every frame, so a scene may ask for no more corners than this.
  static constexpr int kMostSegments = 1000;
  // What is wrong with a scene's segment count, or "" when it is fine.
  static std::string CheckSegmentCount(int segmentCount);

  // The circle around `center`: the first vertex straight below it (-v), then clockwise.
  static void BuildVertices(Vec2 center, float radius, int segmentCount, IntPolygon& vertices);
  static ClipBounds BoundsOf(Vec2 center, float radius);
  // A square test on both axes, strictly: a block exactly `radius` + half its side away is out.
  static bool SquareOverlaps(Vec2 center, float radius, Vec2 p, float size);

  void Set(Vec2 center, float radius, int segmentCount);
  Vec2 Center() const { return _center; }
  float Radius() const { return _radius; }

  const IntPolygon& GetVertices() override { return _vertices; }
  ClipBounds GetBounds() override { return BoundsOf(_center, _radius); }
  bool CheckBlockOverlapping(Vec2 p, float size) override { return SquareOverlaps(_center, _radius, p, size); }
  bool MayCut(const IntPolygons& ground) override { return PolygonClip::ConvexOverlaps(_vertices, ground); }

 private:
  Vec2 _center{0};
  float _radius = 1.2f;
  IntPolygon _vertices;
};

}  // namespace tc
