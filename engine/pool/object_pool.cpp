/*
 * Each prefab name has a free list of switched-off instances, and `_origins` maps an instance's
 * address to the list it returns to. Get takes from the back of that list and builds through
 * Create when nothing usable is left, while Release finds the list through `_origins`. The list
 * pointers in `_origins` stay valid because nothing here erases an entry of `_free`, and a
 * std::map does not move its entries.
 */
#include "engine/pool/object_pool.h"

#include <algorithm>

#include "engine/core/engine.h"

namespace tc {

GameObject* ObjectPool::Get(std::string_view prefab, Node* parent) {
  auto found = ListOf(prefab);
  std::vector<Ref<GameObject>>& list = found->second;
  // Dead instances are popped and dropped on the way: with two dead at the back and a live one
  // before them, the third pop succeeds.
  while (!list.empty()) {
    Ref<GameObject> candidate = list.back();
    list.pop_back();
    if (!candidate || !candidate->IsAlive()) continue;
    candidate->GetNode().SetParent(parent, false);
    candidate->SetActive(true);
    return candidate.Get();
  }
  return Create(found, parent);
}

ObjectPool::FreeLists::iterator ObjectPool::ListOf(std::string_view prefab) {
  auto found = _free.find(prefab);
  return found != _free.end() ? found : _free.emplace(std::string(prefab), std::vector<Ref<GameObject>>{}).first;
}

GameObject* ObjectPool::Create(FreeLists::iterator prefab, Node* parent) {
  GameObject* created = _engine.Instantiate(prefab->first, parent);
  if (created) _origins[created] = {Ref<GameObject>(created), &prefab->second};
  return created;
}

bool ObjectPool::Release(GameObject& object) {
  auto origin = _origins.find(&object);
  // Is this the object we handed out, and not a new one at the same address?
  if (origin == _origins.end() || origin->second.first.Get() != &object) return false;
  std::vector<Ref<GameObject>>& list = *origin->second.second;
  // A repeated Release still reports true, but adds nothing: listed twice, one object could go out
  // to two callers of Get.
  if (std::find(list.begin(), list.end(), Ref<GameObject>(&object)) != list.end()) return true;
  object.SetActive(false);
  list.emplace_back(&object);
  return true;
}

void ObjectPool::Prewarm(std::string_view prefab, int count) {
  auto found = ListOf(prefab);
  for (int i = 0; i < count; ++i) {
    GameObject* created = Create(found, nullptr);
    if (!created) return;
    Release(*created);
  }
}

size_t ObjectPool::Available(std::string_view prefab) {
  auto found = _free.find(prefab);
  if (found == _free.end()) return 0;
  DropDead(found->second);
  return found->second.size();
}

void ObjectPool::OnSceneActivated() {
  for (auto& [name, list] : _free) DropDead(list);
  std::erase_if(_origins, [](const auto& entry) { return !entry.second.first; });
}

void ObjectPool::DropDead(std::vector<Ref<GameObject>>& list) {
  std::erase_if(list, [](const Ref<GameObject>& object) { return !object || !object->IsAlive(); });
}

}  // namespace tc
