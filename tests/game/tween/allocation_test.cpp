// Running tweens allocate nothing per frame: the routine object made by the call is all.
#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/render/virtual_camera.h"
#include "engine/ui/ui_image.h"
#include "tween_fixture.h"

namespace {

std::atomic<long> gAllocations{0};

}  // namespace

// The replacements pair malloc with free; GCC cannot see that they replace each other and warns.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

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
  Step(10);
  long before = gAllocations.load();
  Step(60);
  EXPECT_EQ(gAllocations.load() - before, 0);
}

}  // namespace
}  // namespace tc
