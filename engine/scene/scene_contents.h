// SceneContents: a read-only look at what a built scene holds, for components that check their
// scene before it runs.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/game_object.h"

namespace tc {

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

 private:
  const std::vector<std::unique_ptr<GameObject>>& _objects;
};

}  // namespace tc
