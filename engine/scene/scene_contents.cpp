/*
 * Words a component's complaint as type name, object path and problem, and logs it as a warning
 * unless the problem is empty.
 */
#include "engine/scene/scene_contents.h"

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "engine/scene/reflection.h"

namespace tc {

std::string SceneComplaint(const Component& component, std::string_view problem) {
  // Type() may be null; the complaint then starts with plain "Component".
  std::string type = component.Type() ? component.Type()->name : std::string("Component");
  return type + " at " + component.GetGameObject().Path() + ": " + std::string(problem);
}

void WarnOfScene(const Component& component, std::string_view problem) {
  if (problem.empty()) return;
  component.GetEngine().Log().Warning(SceneComplaint(component, problem));
}

}  // namespace tc
