#include "autoplay/monster_sense.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "autoplay/ground_distance.h"
#include "autoplay/open_ground.h"
#include "engine/core/engine.h"
#include "game/actors/monster.h"
#include "game/actors/monster_controller.h"
#include "game/actors/player.h"

namespace tc {

namespace {

// Monsters farther than this are no worry yet.
constexpr float kWatchDistance = 7;
// A heading is judged by where it takes the player this far on.
constexpr float kLookAhead = 2.5f;
// Closer than this to a monster is within its reach.
constexpr float kReach = 3.5f;
constexpr int kHeadings = 16;

// A taunting monster stands its ground and touching it does nothing; only the hunt is a danger.
bool Hunts(const Monster& monster) { return monster.State == MonsterBehaviourType::Hunt; }

// How much closer than its reach the heading's probe point comes to the nearest monster.
float Danger(Vec3 probe, const std::vector<Vec3>& monsters) {
  float danger = 0;
  for (Vec3 monster : monsters) danger = std::max(danger, kReach - GroundDistance(probe, monster));
  return danger;
}

// Calls `visit(position)` for each monster of the player's room that hunts it within `range`.
template <class Visit>
void ForEachMonsterHuntingThePlayer(Vec3 from, float range, Visit&& visit) {
  MonsterController* director = MonsterController::Instance.Get();
  Player* player = Player::Instance.Get();
  if (!director || !player) return;
  const std::vector<Ref<Monster>>* room = director->RoomMonsters(player->Room());
  if (!room) return;
  for (const Ref<Monster>& monster : *room) {
    if (!monster || !Hunts(*monster)) continue;
    Vec3 at = monster->GetNode().Position();
    if (GroundDistance(at, from) <= range) visit(at);
  }
}

}  // namespace

void MonstersHuntingThePlayer(Vec3 from, float range, std::vector<Vec3>& found) {
  found.clear();
  ForEachMonsterHuntingThePlayer(from, range, [&found](Vec3 at) { found.push_back(at); });
}

bool AnyMonsterHuntsThePlayer(Vec3 from, float range) {
  bool any = false;
  ForEachMonsterHuntingThePlayer(from, range, [&any](Vec3) { any = true; });
  return any;
}

Vec2 KeepClearOfMonsters(Engine& engine, Vec3 from, Vec2 direction) {
  // Kept between calls: the bot steers clear every frame.
  thread_local std::vector<Vec3> monsters;
  MonstersHuntingThePlayer(from, kWatchDistance, monsters);
  auto probeAlong = [&](Vec2 heading) { return from + Vec3(heading.x, 0, heading.y) * kLookAhead; };
  if (monsters.empty() || Danger(probeAlong(direction), monsters) <= 0) return direction;
  Vec2 best = direction;
  float bestScore = -std::numeric_limits<float>::infinity();
  for (int i = 0; i < kHeadings; ++i) {
    float angle = static_cast<float>(i) * 2 * 3.14159265f / kHeadings;
    Vec2 heading(std::cos(angle), std::sin(angle));
    Vec3 probe = probeAlong(heading);
    if (!IsOpenGround(engine, from, probe)) continue;
    // Out of reach first; among the safe headings, the one nearest the way to the goal.
    float score = glm::dot(heading, direction) - 10 * Danger(probe, monsters);
    if (score > bestScore) {
      bestScore = score;
      best = heading;
    }
  }
  return best;
}

}  // namespace tc
