#include "game/flow/run_start.h"

#include "engine/core/engine.h"
#include "engine/platform/log.h"
#include "game/core/game_settings.h"
#include "game/flow/global_game_manager.h"

namespace tc {

bool StartRun(Engine& engine, std::string_view scene, std::string* error) {
  // The player's switches hold from the first sound of the run.
  engine.Module<GameSettings>();
  if (scene == kStartUpScene) return engine.LoadSceneNow(scene, error);
  // The manager reads the store and the level cycle as on a normal launch; the scene asked for
  // then opens in place of the stored level's.
  std::string startUpError;
  if (!engine.LoadSceneNow(kStartUpScene, &startUpError)) {
    engine.Log().Warning("'" + std::string(scene) + "' runs without the global manager: " + startUpError);
  } else if (GlobalGameManager::Instance) {
    GlobalGameManager::Instance->PlayInsteadOfStored(scene);
  }
  return engine.LoadSceneNow(scene, error);
}

}  // namespace tc
