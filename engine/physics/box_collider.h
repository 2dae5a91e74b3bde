// BoxCollider: a box around the collider's centre, turned with the node about y only.
#pragma once

#include "engine/physics/collider.h"

namespace tc {

class BoxCollider : public Collider {
 public:
  static void Reflect(TypeBuilder<BoxCollider>& t) {
    t.Inherit<Collider>();
    t.Field("_size", &BoxCollider::_size);
  }

  // Full edge lengths in the node's own space.
  Vec3 Size() const { return _size; }
  void SetSize(Vec3 size);

 protected:
  void BuildWorldShape(WorldShape& shape) const override;

 private:
  Vec3 _size{1};
};

}  // namespace tc
