// The bot's way round an archer's range: kept while one arrow would take the player's last level.
#include <gtest/gtest.h>

#include "autoplay/archer_sense.h"
#include "engine/core/engine.h"
#include "game/actors/player.h"
#include "tests/game/world/pickup_fixture.h"

namespace tc {
namespace {

class ArcherSenseTest : public PickupFixture {};

TEST_F(ArcherSenseTest, AWayThroughAnArchersRangeGoesRoundItOnlyWhileAnArrowWouldBeFatal) {
  // A post of range 8 beside the way from the player to the waypoint, both ends out of range.
  LoadLevel(nlohmann::json::array({PrefabAt("archer_post", "Post", Vec3(10, 0, 5))}));
  Vec3 from(0, 0, 0);
  Vec3 waypoint(20, 0, 0);
  Vec3 round = AroundArcherRanges(GetEngine(), from, waypoint, waypoint);
  // Just outside the range, where the way would have come nearest the post.
  EXPECT_NEAR(round.x, 10, 1e-3);
  EXPECT_LT(round.z, 5 - 8);

  // Making for a place inside the range, the way goes in.
  Vec3 inside(10, 0, 0);
  EXPECT_EQ(AroundArcherRanges(GetEngine(), from, inside, inside), inside);
  // One arrow no longer ends the race.
  Player::Instance->SetLevel(2);
  EXPECT_EQ(AroundArcherRanges(GetEngine(), from, waypoint, waypoint), waypoint);
}

}  // namespace
}  // namespace tc
