// The view frustum: what a camera's view-projection cannot show is told apart from what it may.
#include <gtest/gtest.h>

#include "engine/render/camera_view.h"
#include "engine/render/view_frustum.h"

namespace tc {
namespace {

struct Case {
  const char* what;
  BoundingSphere sphere;
  bool mayShow;
};

// A camera at the origin looking along +z: 90 degrees across, square, seeing from 1 to 100.
TEST(ViewFrustum, PerspectiveViewCutsOffWhatLiesOutsideEachSide) {
  CameraPose pose;
  Mat4 viewProjection = glm::perspectiveLH_NO(glm::radians(90.0f), 1.0f, 1.0f, 100.0f) * ViewMatrix(pose);
  ViewFrustum frustum(viewProjection);
  const Case cases[] = {
      {"straight ahead", {Vec3(0, 0, 10), 1}, true},
      {"behind the camera", {Vec3(0, 0, -10), 1}, false},
      {"behind, but reaching past the near plane", {Vec3(0, 0, -1), 3}, true},
      {"beyond the far plane", {Vec3(0, 0, 110), 5}, false},
      {"far off to the right", {Vec3(30, 0, 10), 1}, false},
      {"off to the left", {Vec3(-30, 0, 10), 1}, false},
      {"above", {Vec3(0, 30, 10), 1}, false},
      {"below", {Vec3(0, -30, 10), 1}, false},
      {"just outside the right edge, touching it", {Vec3(11, 0, 10), 1}, true},
      {"just outside the right edge, clear of it", {Vec3(12, 0, 10), 1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(frustum.MayShow(c.sphere), c.mayShow) << c.what;
}

// Looking straight down from above, as the map picture and many level cameras do: a box of 20 x 10.
TEST(ViewFrustum, OrthographicViewFromAboveCutsOffWhatLiesBesideIt) {
  CameraPose pose;
  pose.position = Vec3(5, 50, 0);
  pose.rotation = QuatFromEuler(Vec3(90, 0, 0));
  Mat4 viewProjection = glm::orthoLH_NO(-10.0f, 10.0f, -5.0f, 5.0f, 0.1f, 200.0f) * ViewMatrix(pose);
  ViewFrustum frustum(viewProjection);
  const Case cases[] = {
      {"under the camera", {Vec3(5, 0, 0), 0.5f}, true},
      {"at a corner of the view", {Vec3(14.8f, 0, 4.8f), 0.5f}, true},
      {"past the right edge", {Vec3(16, 0, 0), 0.5f}, false},
      {"past the top edge", {Vec3(5, 0, 6), 0.5f}, false},
      {"above the camera", {Vec3(5, 60, 0), 1}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(frustum.MayShow(c.sphere), c.mayShow) << c.what;
}

}  // namespace
}  // namespace tc
