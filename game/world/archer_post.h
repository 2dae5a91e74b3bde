// ArcherPost: a post on open floor that looses an arrow every few seconds at the nearest character
// in range that it can see — in its own room, with no wall or shut door between; an arrow landing
// near a character costs it a level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/scene/reflection.h"
#include "engine/scene/scene_contents.h"

namespace tc {

class Character;
class Enemy;
class FlyingArrow;

class ArcherPost : public Behaviour {
 public:
  static void Reflect(TypeBuilder<ArcherPost>& t);

  // Without its arrow, bow and aim point a post never shoots.
  std::string CheckScene(const SceneContents&) const { return MissingParts(); }

  float Range() const { return _range; }
  float Period() const { return _period; }
  // Whether a character standing at `position` in room `room` is one the post would shoot at.
  bool CanShootAt(Vec3 position, std::int32_t room);
  // Where the arrow in flight comes down: the target's feet when it was loosed.
  std::optional<Vec3> AimPoint() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  std::string MissingParts() const;
  // The nearest live character (the player or a rival) the post can shoot at, if any.
  std::optional<Vec3> NearestTarget();
  // Nothing solid between the bow and where the arrow would come down.
  bool ClearLineTo(Vec3 position);
  void Loose(Vec3 target);
  // The arrow came down at `where`: every character within the hit distance loses a level.
  void ArrowLanded(Vec3 where);

  // Scene settings.
  float _range = 8;
  float _period = 3;
  float _hitDistance = 1.5f;
  // The room it stands in; 0 when the scene does not say, and then only walls and doors hide.
  std::int32_t _roomNumber = 0;
  Ref<FlyingArrow> _arrow;
  // Where arrows are loosed from.
  Ref<Node> _bow;
  // A marker the arrow flies to, placed at the target's feet when it is loosed.
  Ref<Node> _aimPoint;

  // Running state.
  // Seconds since the last arrow, or since a character came into sight.
  float _sinceShot = 0;
  bool _arrowInFlight = false;
  // The racers looked over, kept so that looking every frame allocates nothing.
  std::vector<Character*> _racers;
};

}  // namespace tc
