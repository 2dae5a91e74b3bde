// Running tweens allocate nothing per frame: the routine object made by the call is all.
#include "bench/allocation_counter.h"
#include "engine/render/virtual_camera.h"
#include "engine/ui/ui_image.h"
#include "tween_fixture.h"

namespace tc {
namespace {

using Allocation = TweenFixture;

TEST_F(Allocation, RunningTweensAllocateNothingPerFrame) {
  auto& image = NewObject("Curtain").AddComponent<UiImage>();
  auto& rig = NewObject("Camera").AddComponent<VirtualCamera>();
  std::vector<Node*> nodes;
  for (int i = 0; i < 50; ++i) nodes.push_back(&NewObject("Panel").GetNode());
  for (Node* node : nodes) {
    Start(VexaLibrary::LocalSmoothMovement(*node, Vec3(0, 100, 0), 10));
    Start(VexaLibrary::PopScale(*node, 10, false));
    Start(VexaLibrary::RotateLocalEulerDelay(*node, Vec3(0, 90, 0), 10, 0.1f));
  }
  Start(VexaLibrary::ImageAlphaToAlphaWithDelay(image, 1, 0, 10, 0.05f));
  Start(VexaLibrary::SmoothCameraShake(rig, 1, 10));
  Start(VexaLibrary::Deactivate(image.GetGameObject(), 5));
  // Ten steps are 10/64 s, about 0.16 s, so the delays of 0.05 s and 0.1 s have run out and those
  // tweens are moving before the count begins.
  Step(10);
  // Built only now because each start makes a routine object. The 60 counted steps end about 1.1 s
  // in, short of the 5 s and 10 s.
  bench::AllocationCounter allocations;
  Step(60);
  EXPECT_EQ(allocations.Counted().count, 0);
}

}  // namespace
}  // namespace tc
