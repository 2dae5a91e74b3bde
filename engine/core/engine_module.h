// EngineModule: a subsystem (physics, navigation, UI events) that the frame calls at fixed points.
#pragma once

namespace tc {

class EngineModule {
 public:
  virtual ~EngineModule() = default;
  // After input is read and before anything else sees it.
  virtual void OnInput() {}
  // One physics step, after every behaviour's FixedUpdate.
  virtual void OnPhysicsStep(float stepSeconds) { (void)stepSeconds; }
  // After routines: navigation agents move.
  virtual void OnNavigationStep(float deltaSeconds) { (void)deltaSeconds; }
  // After a newly loaded scene's objects have awoken.
  virtual void OnSceneActivated() {}
};

}  // namespace tc
