// GlobalGameManager: the one object that lives for the whole run — the level, the money earned
// since launch, and which level scene comes next.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/scene/reflection.h"
#include "game/core/registered_instance.h"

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
  // For a run that opens at `scene` instead of the stored level: the manager leaves out its own
  // first load, and when `scene` is in the cycle, `Level` becomes the first level from the stored
  // one that plays it, so the levels after it follow in order.
  void PlayInsteadOfStored(std::string_view scene);

  // A scene that names no level scenes is refused at load.
  std::string Validate() const;

  // Counted from 1; loaded from the store at start-up.
  std::int32_t Level = 1;
  // Everything earned so far; loaded from the store at start-up, so a relaunch keeps it.
  std::int32_t Money = 0;

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::int32_t ReadStoredLevel() const;
  std::int32_t ReadStoredMoney() const;

  // The level scenes in play order; the start-up scene is not among them.
  std::vector<std::string> _sceneNames;
  // The run's first scene was chosen elsewhere: the first frame loads nothing.
  bool _firstSceneChosen = false;
};

}  // namespace tc
