#include "autoplay/archer_sense.h"

#include "autoplay/ground_distance.h"
#include "autoplay/open_ground.h"
#include "engine/core/engine.h"
#include "game/actors/player.h"
#include "game/world/archer_post.h"

namespace tc {

namespace {

// An arrow costs one level; a player at this level or below loses the race to it.
constexpr std::int32_t kLevelAnArrowTakes = 1;
// A way round a range keeps this far outside it, and brings the player at least this much nearer
// where it heads.
constexpr float kRangeMargin = 0.75f;
constexpr float kLeastProgressRound = 0.5f;

Vec2 Flat(Vec3 point) { return {point.x, point.z}; }

// The point of the segment from `a` to `b` nearest `centre`.
Vec2 NearestOnSegment(Vec2 a, Vec2 b, Vec2 centre) {
  Vec2 along = b - a;
  float lengthSquared = glm::dot(along, along);
  if (lengthSquared < 1e-6f) return a;
  float t = glm::clamp(glm::dot(centre - a, along) / lengthSquared, 0.0f, 1.0f);
  return a + along * t;
}

}  // namespace

Vec3 AroundArcherRanges(Engine& engine, Vec3 from, Vec3 waypoint, Vec3 goal) {
  Player* player = Player::Instance.Get();
  if (!player || player->Level() > kLevelAnArrowTakes) return waypoint;
  for (ArcherPost* post : engine.EachActive<ArcherPost>()) {
    Vec2 centre = Flat(post->GetNode().Position());
    float range = post->Range();
    // Already inside, or making for a place inside: the way cannot keep out.
    if (glm::distance(Flat(from), centre) < range || glm::distance(Flat(goal), centre) < range) continue;
    Vec2 nearest = NearestOnSegment(Flat(from), Flat(waypoint), centre);
    float distance = glm::distance(nearest, centre);
    if (distance >= range || distance < 1e-4f) continue;
    // Round the range: make for the point just outside it nearest where the way would cut in.
    Vec2 outside = centre + (nearest - centre) / distance * (range + kRangeMargin);
    Vec3 round{outside.x, waypoint.y, outside.y};
    // A point that brings the player no nearer, or lies past a wall, is no way round: the only way
    // on runs through the range (a doorway inside it, say), and waiting at its edge would wait for
    // ever. The player goes in and dodges the arrows.
    bool nearer = GroundDistance(round, waypoint) < GroundDistance(from, waypoint) - kLeastProgressRound;
    if (!nearer || !IsOpenGround(engine, from, round)) continue;
    return round;
  }
  return waypoint;
}

}  // namespace tc
