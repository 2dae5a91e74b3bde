#include "game/flow/global_game_manager.h"

#include <iterator>
#include <limits>

#include "engine/core/engine.h"
#include "engine/platform/key_value_store.h"
#include "engine/platform/log.h"
#include "engine/platform/sdk.h"
#include "game/core/stored_keys.h"

namespace tc {

void GlobalGameManager::Reflect(TypeBuilder<GlobalGameManager>& t) {
  t.Field("_sceneNames", &GlobalGameManager::_sceneNames);
  t.Method("LoadNextScene", &GlobalGameManager::LoadNextScene);
}

std::string GlobalGameManager::GetNextSceneName() const {
  // Only a manager built in code can get here without names; a scene without them never loads.
  if (_sceneNames.empty()) return {};
  auto count = static_cast<std::int64_t>(_sceneNames.size());
  std::int64_t index = (static_cast<std::int64_t>(Level) - 1) % count;
  if (index < 0) index += count;
  return _sceneNames[static_cast<size_t>(index)];
}

void GlobalGameManager::LoadNextScene() { GetEngine().LoadScene(GetNextSceneName()); }

void GlobalGameManager::PlayInsteadOfStored(std::string_view scene) {
  _firstSceneChosen = true;
  // Levels ahead of the stored one, at most one pass over the cycle: the level number never falls.
  std::int32_t stored = Level;
  for (std::int64_t ahead = 0; ahead < std::ssize(_sceneNames); ++ahead) {
    std::int64_t level = static_cast<std::int64_t>(stored) + ahead;
    if (level > std::numeric_limits<std::int32_t>::max()) break;
    Level = static_cast<std::int32_t>(level);
    if (GetNextSceneName() == scene) return;
  }
  // Not a level of the cycle (a test scene): the stored level stays.
  Level = stored;
}

std::string GlobalGameManager::Validate() const {
  if (!_sceneNames.empty()) return {};
  return "_sceneNames is empty: list at least one level scene";
}

void GlobalGameManager::Awake() {
  // Is a manager from an earlier start-up still holding the run? Then it stays the one.
  if (!Instance) Instance.Register(*this);
  Engine& engine = GetEngine();
  engine.GetServices().analytics->Initialize();
  KeyValueStore& store = engine.Store();
  if (!store.HasKey(stored_keys::kLevel)) store.SetInt(stored_keys::kLevel, 1);
  Level = ReadStoredLevel();
  Money = ReadStoredMoney();
  engine.DontDestroyOnLoad(GetGameObject());
}

void GlobalGameManager::Start() {
  if (!_firstSceneChosen) LoadNextScene();
}

std::int32_t GlobalGameManager::ReadStoredLevel() const {
  std::int32_t stored = GetEngine().Store().GetInt(stored_keys::kLevel);
  if (stored >= 1) return stored;
  // Levels count from 1: a smaller value comes from a damaged or hand-edited store.
  GetEngine().Log().Warning("stored \"Level\" is " + std::to_string(stored) + ", below 1: playing level 1");
  return 1;
}

std::int32_t GlobalGameManager::ReadStoredMoney() const {
  std::int32_t stored = GetEngine().Store().GetInt(stored_keys::kMoney);
  if (stored >= 0) return stored;
  // Nothing spends money: a sum below 0 comes from a damaged or hand-edited store.
  GetEngine().Log().Warning("stored \"Money\" is " + std::to_string(stored) + ", below 0: starting from 0");
  return 0;
}

TC_REGISTER_COMPONENT(GlobalGameManager);

}  // namespace tc
