// The camera rig: offsets by level, the early-run hold, shakes that restart, the set-ups, and the
// follow point.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/render/virtual_camera.h"
#include "game/camera/camera_control.h"
#include "game/camera/follow_player_point.h"
#include "tests/game/play/play_fixture.h"

namespace tc {
namespace {

// Checks the camera rig from outside: a test loads the play fixture's level, changes the player or
// calls the rig, steps frames and reads what the virtual camera or the follow point shows. The
// level has to be loaded before the rig is touched, because Rig() dereferences a static instance.
// The time stepped before a check is part of what it checks, so steps cannot be added or dropped
// freely.
const nlohmann::json kFollowPoint =
    nlohmann::json::parse(R"([{"name": "FollowPoint", "components": [{"type": "FollowPlayerPoint"}]}])");

class CameraTest : public PlayFixture {
 protected:
  VirtualCamera& Camera() { return Get<VirtualCamera>("/CameraRig"); }
  CameraControl& Rig() { return *CameraControl::Instance; }
};

struct OffsetCase {
  int level;
  Vec3 offset;
};

class CameraOffsets : public CameraTest, public testing::WithParamInterface<OffsetCase> {};

TEST_P(CameraOffsets, GrowWithTheLevel) {
  const OffsetCase& c = GetParam();
  ExpectNear(CameraControl::OffsetForLevel(c.level), c.offset);
  LoadLevel();
  // Gets past the early hold, which is still in force about 1 s into a level.
  StepSeconds(2.1);
  GetPlayer().SetLevel(c.level);
  StepSeconds(0.2);
  // At 0.2 s the view is still on its way and at 0.35 s it has arrived, so neither a jump nor a
  // slow drift passes.
  EXPECT_NE(Camera().FollowOffset(), c.offset);
  StepSeconds(0.15);
  ExpectNear(Camera().FollowOffset(), c.offset);
}

// The rows lie on one line: a level adds 0.12 to the height and takes 0.095 from z. Level 10 is
// 15.92 + 9 * 0.12 = 17.0 and -13.695 - 9 * 0.095 = -14.55.
INSTANTIATE_TEST_SUITE_P(Table, CameraOffsets,
                         testing::Values(OffsetCase{1, {0, 15.92f, -13.695f}}, OffsetCase{10, {0, 17.0f, -14.55f}},
                                         OffsetCase{30, {0, 19.4f, -16.45f}}),
                         [](const testing::TestParamInfo<OffsetCase>& info) {
                           // gtest needs these names unique, so a level can appear in the table
                           // once.
                           return "Level" + std::to_string(info.param.level);
                         });

TEST_F(CameraTest, EarlyInARunTheSceneOffsetStays) {
  LoadLevel();
  StepSeconds(0.5);
  ExpectNear(Camera().FollowOffset(), Vec3(0, 10, -10));
  GetPlayer().SetLevel(10);
  StepSeconds(0.5);
  ExpectNear(Camera().FollowOffset(), Vec3(0, 10, -10));
}

TEST_F(CameraTest, AShakeThatInterruptsAnotherRestartsFromZero) {
  LoadLevel();
  Rig().CameraShake(0.05f, 0.2f);
  StepSeconds(0.1);
  EXPECT_NEAR(Camera().AmplitudeGain(), 0.05f, 0.01f);
  Rig().CameraShake(0.05f, 0.2f);
  // One frame's worth along the rise, not where the first shake had got to.
  EXPECT_NEAR(Camera().AmplitudeGain(), 0.05f * (1.0f / 60) / 0.1f, 1e-4);
  StepSeconds(0.1);
  EXPECT_NEAR(Camera().AmplitudeGain(), 0.05f, 0.01f);
  // 0.22 s after the restart the 0.2 s shake is over, and the gain must be exactly zero.
  StepSeconds(0.12);
  EXPECT_EQ(Camera().AmplitudeGain(), 0);
}

TEST_F(CameraTest, TheFinishSetUpIsPlayedByName) {
  LoadLevel();
  EXPECT_EQ(Rig().CameraState(), CameraStates::Play);
  Rig().SetCameraState(CameraStates::Finish);
  EXPECT_EQ(Rig().CameraState(), CameraStates::Finish);
  EXPECT_EQ(Get<Animator>("/CameraRig").CurrentStateName(), "Finish");
}

TEST_F(CameraTest, TheFollowPointTrailsThePlayerAndJittersWhileShaking) {
  LoadLevel(kFollowPoint);
  GameObject& point = Object("/FollowPoint");
  ExpectNear(point.GetNode().Position(), Vec3(0));
  // One physics step a frame from here on.
  GetEngine().SetFixedDeltaTime(1.0f / 60);
  Step();
  Object("/Player").GetNode().SetPosition(Vec3(10, 0, 0));
  Step();
  // One step closes a tenth of the gap of 10. After 200 more, 10 * 0.9^201 is left, far below the
  // tolerance.
  EXPECT_NEAR(point.GetNode().Position().x, 1, 1e-4);
  Step(200);
  ExpectNear(point.GetNode().Position(), Vec3(10, 0, 0));

  auto& follow = *point.GetComponent<FollowPlayerPoint>();
  follow.Shake(0.1f);
  Step();
  EXPECT_GT(glm::length(point.GetNode().Position() - Vec3(10, 0, 0)), 0);
  Step(200);
  ExpectNear(point.GetNode().Position(), Vec3(10, 0, 0));

  // No time: jitters until follow stops, and then stays put.
  follow.Shake(0);
  Step(100);
  EXPECT_GT(glm::length(point.GetNode().Position() - Vec3(10, 0, 0)), 1e-4);
  follow.DisableFollow();
  Vec3 stopped = point.GetNode().Position();
  // The player moves away so that a point still following would show.
  Object("/Player").GetNode().SetPosition(Vec3(0));
  Step(10);
  ExpectNear(point.GetNode().Position(), stopped, 0);
}

}  // namespace
}  // namespace tc
