#include "engine/render/render_world.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"

namespace tc {

namespace {

bool CreatedBefore(const RenderWorld::Member& member, std::uint64_t creationId) {
  return member.creationId < creationId;
}

}  // namespace

void RenderWorld::Add(Renderer& renderer) {
  std::uint64_t id = renderer.CreationId();
  // Most come on in the order they were made (a level as it loads): then this is the end.
  auto at = std::lower_bound(_members.begin(), _members.end(), id, CreatedBefore);
  if (at != _members.end() && at->renderer == &renderer) return;
  _members.insert(at, Member{&renderer, id, renderer.BlobShadow()});
  ++_changes;
}

void RenderWorld::Remove(Renderer& renderer) {
  auto at = Find(renderer);
  if (at == _members.end()) return;
  _members.erase(at);
  ++_changes;
}

void RenderWorld::ShadowChanged(Renderer& renderer) {
  auto at = Find(renderer);
  if (at == _members.end()) return;
  at->blobShadow = renderer.BlobShadow();
  ++_changes;
}

void RenderWorld::FilterChanged(const GameObject& object) {
  for (const auto& component : object.Components()) {
    auto* renderer = dynamic_cast<Renderer*>(component.get());
    if (!renderer) continue;
    auto at = Find(*renderer);
    if (at == _members.end()) continue;
    ++at->lookChanges;
    ++_changes;
  }
}

void RenderWorld::MaterialChanged(Renderer& renderer) {
  auto at = Find(renderer);
  if (at == _members.end()) return;
  ++at->lookChanges;
  ++_changes;
}

std::vector<RenderWorld::Member>::iterator RenderWorld::Find(const Renderer& renderer) {
  auto at = std::lower_bound(_members.begin(), _members.end(), renderer.CreationId(), CreatedBefore);
  return at != _members.end() && at->renderer == &renderer ? at : _members.end();
}

}  // namespace tc
