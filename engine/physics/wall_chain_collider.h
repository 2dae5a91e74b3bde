// WallChainCollider: upright walls along polylines (a terrain block's cut edges), from a bottom
// height to a top height.
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace tc {

// A polyline on the node's own ground plane: points are (x, z). A closed chain also has a wall
// from its last point back to its first.
struct WallChain {
  std::vector<Vec2> points;
  bool closed = true;

  static void Reflect(StructFields<WallChain>& f) {
    f.Field("points", &WallChain::points).Field("closed", &WallChain::closed);
  }
};

class WallChainCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<WallChainCollider>& t) {
    t.Inherit<Collider>();
    t.Field("_chains", &WallChainCollider::_chains)
        .Field("_bottom", &WallChainCollider::_bottom)
        .Field("_top", &WallChainCollider::_top);
  }

  const std::vector<WallChain>& Chains() const { return _chains; }
  // Replaces every chain at once; the world shape is rebuilt the next time it is needed.
  void SetChains(std::vector<WallChain> chains);
  // One chain, copied into the room the collider already has: a terrain block sets its walls
  // every time it is rebuilt.
  void SetChain(const std::vector<Vec2>& points, bool closed);
  // Heights in the node's own space.
  float Bottom() const { return _bottom; }
  float Top() const { return _top; }
  void SetHeights(float bottom, float top);

 protected:
  void BuildWorldShape(WorldShape& shape) const override;

 private:
  std::vector<WallChain> _chains;
  float _bottom = 0;
  float _top = 1;
};

}  // namespace tc
