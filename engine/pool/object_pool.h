// ObjectPool: prefab instances handed out for reuse, so objects spawned in numbers come from the
// pool rather than a fresh build each time. One per engine: engine.Module<ObjectPool>().
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace tc {

class Engine;

class ObjectPool : public EngineModule {
 public:
  explicit ObjectPool(Engine& engine) : _engine(engine) {}

  // An active instance of the prefab under `parent` (at its prefab placement when new): a
  // released one when the pool holds any, otherwise a new one. Null, with the loader's log line,
  // when the prefab cannot be built.
  GameObject* Get(std::string_view prefab, Node* parent = nullptr);
  // Switches the object off and keeps it for the next Get of its prefab. An object the pool did
  // not hand out is left alone (false).
  bool Release(GameObject& object);
  // Builds instances ahead of need, switched off, so that later Gets build nothing.
  void Prewarm(std::string_view prefab, int count);

  // Released instances of the prefab still waiting, not counting those their scene took away.
  size_t Available(std::string_view prefab);

  // Instances of the unloaded scene are gone; forget them.
  void OnSceneActivated() override;

 private:
  using FreeLists = std::map<std::string, std::vector<Ref<GameObject>>, std::less<>>;

  void DropDead(std::vector<Ref<GameObject>>& list);
  // The prefab's free list, made empty the first time it is asked for.
  FreeLists::iterator ListOf(std::string_view prefab);
  // Builds a new instance and notes which prefab's list it goes back to.
  GameObject* Create(FreeLists::iterator prefab, Node* parent);

  Engine& _engine;
  FreeLists _free;
  // Which prefab's free list each handed-out object goes back to (the map's entries stay put).
  std::unordered_map<const GameObject*, std::pair<Ref<GameObject>, std::vector<Ref<GameObject>>*>> _origins;
};

}  // namespace tc
