// GlobalGameManager: the one object that lives for the whole run — the level, the money earned
// since launch, and which level scene comes next.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"
#include "game/flow/registered_instance.h"

namespace tc {

class GlobalGameManager : public Behaviour {
 public:
  static void Reflect(TypeBuilder<GlobalGameManager>& t);

  // The first manager of the run; a later copy leaves it in place.
  static inline RegisteredInstance<GlobalGameManager> Instance;

  // The scene for the current level: the names repeat while the level keeps growing.
  std::string GetNextSceneName() const;
  // Replaces the running scene with the one for the current level.
  void LoadNextScene();

  // A scene that names no level scenes is refused at load.
  std::string Validate() const;

  // Counted from 1; loaded from the store at start-up.
  std::int32_t Level = 1;
  // Earned since launch; never read from the store.
  std::int32_t Money = 0;

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::int32_t ReadStoredLevel() const;

  // The level scenes in play order; the start-up scene is not among them.
  std::vector<std::string> _sceneNames;
};

}  // namespace tc
