// The main camera's place from the virtual camera: target plus offset plus shake, looking at the
// target; and the pixel under the screen's centre lands back on that target.
#include <gtest/gtest.h>

#include "app/camera_placement.h"
#include "engine/render/camera.h"
#include "engine/render/virtual_camera.h"
#include "engine/runner/headless_runner.h"

namespace tc {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(CameraPlacement, StandsAtTargetPlusOffsetPlusNoiseAndLooksAtTarget) {
  struct Case {
    Vec3 target, offset, noise;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 15.92f, -13.695f}, {0, 0, 0}},
      {{4, 1, -7}, {0, 19.4f, -16.45f}, {0, 0, 0}},
      {{2, 0, 3}, {0, 15.92f, -13.695f}, {0.05f, -0.03f, 0.02f}},
      {{0, 0, 0}, {0, 10, 0}, {0, 0, 0}},  // straight down: forward parallel to up
  };
  for (const Case& c : cases) {
    CameraPose pose = PlaceCamera(c.target, c.offset, c.noise);
    ExpectNear(pose.position, c.target + c.offset + c.noise);
    Vec3 forward = pose.rotation * axis::Forward;
    ExpectNear(forward, glm::normalize(c.target - pose.position));
    // Upright whenever it can be: the camera's right stays level.
    if (std::abs(forward.y) < 0.99f) {
      EXPECT_NEAR((pose.rotation * axis::Right).y, 0, 1e-4f);
    }
  }
}

TEST(CameraPlacement, GameAngleLooksDownAndForward) {
  CameraPose pose = PlaceCamera(Vec3(0), Vec3(0, 15.92f, -13.695f), Vec3(0));
  Vec3 euler = EulerFromQuat(pose.rotation);
  // About 49 degrees down toward +z, not turned sideways.
  EXPECT_NEAR(euler.x, glm::degrees(std::atan2(15.92f, 13.695f)), 0.01f);
  EXPECT_NEAR(std::fmod(euler.y + 180, 360) - 180, 0, 0.01f);
}

class CameraScene : public testing::Test {
 protected:
  HeadlessRunner runner;
  Engine& engine = runner.GetEngine();
  GameObject& target = engine.CreateObject("Target");
  GameObject& cameraObject = engine.CreateObject("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  GameObject& rig = engine.CreateObject("Rig");
  VirtualCamera& virtualCamera = rig.AddComponent<VirtualCamera>();

  void SetUp() override {
    target.GetNode().SetPosition(Vec3(3, 0, 5));
    virtualCamera.SetFollow(Ref<Node>(&target.GetNode()));
    virtualCamera.SetFollowOffset(Vec3(0, 15.92f, -13.695f));
  }
};

TEST_F(CameraScene, MainPoseFollowsTheLiveVirtualCameraAndItsShake) {
  runner.Step();
  std::optional<CameraPose> pose = MainCameraPose(engine);
  ASSERT_TRUE(pose);
  ExpectNear(pose->position, Vec3(3, 15.92f, -8.695f));

  virtualCamera.SetAmplitudeGain(2);
  runner.Step();
  pose = MainCameraPose(engine);
  Vec3 noise = virtualCamera.NoiseOffset(engine.GetTime().time);
  ASSERT_GT(glm::length(noise), 0);
  ExpectNear(pose->position, Vec3(3, 15.92f, -8.695f) + noise);
  ExpectNear(pose->rotation * axis::Forward, glm::normalize(target.GetNode().Position() - pose->position));
}

TEST_F(CameraScene, WithoutAFollowTargetTheCameraNodeDecides) {
  virtualCamera.SetEnabled(false);
  cameraObject.GetNode().SetPosition(Vec3(1, 2, 3));
  std::optional<CameraPose> pose = MainCameraPose(engine);
  ASSERT_TRUE(pose);
  ExpectNear(pose->position, Vec3(1, 2, 3));
  cameraObject.SetActive(false);
  EXPECT_FALSE(MainCameraPose(engine));
}

TEST_F(CameraScene, ScreenCentreFallsOnTheTarget) {
  engine.SetScreen(Screen{540, 960});
  std::optional<Vec3> ground = ScreenToGround(engine, Vec2(270, 480), 0);
  ASSERT_TRUE(ground);
  ExpectNear(*ground, Vec3(3, 0, 5), 1e-3f);
  // Up the screen is further away (+z), right on the screen is +x.
  EXPECT_GT(ScreenToGround(engine, Vec2(270, 700), 0)->z, 5.0f);
  EXPECT_GT(ScreenToGround(engine, Vec2(500, 480), 0)->x, 3.0f);
}

}  // namespace
}  // namespace tc
