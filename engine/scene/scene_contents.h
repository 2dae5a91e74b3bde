// SceneContents: a read-only look at what a built scene holds, for components that check their
// scene before it runs.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace tc {

class Component;

// What a component misses from its scene, in the one wording that validate-scene's refusal and the
// component's own warning at start share: "Door at /Level/Door: lacks its leaf ...".
std::string SceneComplaint(const Component& component, std::string_view problem);
// The component's warning at start, when there is a `problem` (empty when it has what it needs).
void WarnOfScene(const Component& component, std::string_view problem);

class SceneContents {
 public:
  explicit SceneContents(const std::vector<std::unique_ptr<GameObject>>& objects) : _objects(objects) {}

  // Whether any object, active or not, carries a T (or a type derived from it).
  template <class T>
  bool Has() const {
    for (const auto& object : _objects) {
      if (object->GetComponent<T>()) return true;
    }
    return false;
  }

  // The first T of the scene, active or not, or null.
  template <class T>
  const T* Find() const {
    for (const auto& object : _objects) {
      if (const T* found = object->GetComponent<T>()) return found;
    }
    return nullptr;
  }

 private:
  const std::vector<std::unique_ptr<GameObject>>& _objects;
};

}  // namespace tc
