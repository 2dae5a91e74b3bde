// OpenFloor: the parts of a level where no ground lies — rectangles cut from every terrain grid when
// the level starts, with the help pieces in them switched off, so nothing slows a character there.
#pragma once

#include <vector>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"
#include "game/world/i_clip.h"

namespace tc {

class OpenFloor : public Behaviour {
 public:
  static void Reflect(TypeBuilder<OpenFloor>& t) { t.Field("_rects", &OpenFloor::_rects); }

  // World rectangles on the ground plane: (min x, min z, max x, max z).
  const std::vector<Vec4>& Rects() const { return _rects; }

 protected:
  // Placed after the terrain in a level, so its grid is built by now; otherwise the cut waits for
  // the end of the first frame.
  void Start() override;

 private:
  void CutOpenFloor();
  bool TerrainsAreBuilt() const;

  std::vector<Vec4> _rects;
  bool _cut = false;
};

// A rectangle of the ground plane as a clip shape, in a grid's own coordinates.
class RectShape : public IClip {
 public:
  RectShape(Vec2 lower, Vec2 upper);

  const IntPolygon& GetVertices() override { return _vertices; }
  ClipBounds GetBounds() override { return {_lower, _upper}; }
  bool CheckBlockOverlapping(Vec2 p, float size) override;

 private:
  Vec2 _lower;
  Vec2 _upper;
  IntPolygon _vertices;
};

}  // namespace tc
