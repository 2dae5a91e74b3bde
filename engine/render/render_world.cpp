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
  Member member{&renderer, id, renderer.BlobShadow()};
  ++_changes;
  // Most come on in the order they were made (a level as it loads): then this is the end.
  if (_members.empty() || _members.back().creationId < id) {
    _members.push_back(member);
    return;
  }
  auto at = std::lower_bound(_members.begin(), _members.end(), id, CreatedBefore);
  if (at != _members.end() && at->creationId == id) {
    // Switched on again before its gap was closed: what it draws may have changed meanwhile.
    if (!at->renderer) --_gaps;
    member.lookChanges = at->lookChanges + 1;
    *at = member;
    return;
  }
  _members.insert(at, member);
}

void RenderWorld::Remove(Renderer& renderer) {
  auto at = Find(renderer);
  if (at == _members.end()) return;
  at->renderer = nullptr;
  ++_changes;
  // Nobody may look for a long while (a run without a window): gaps are closed once they are half
  // the list, so it never grows past twice what is on, and closing stays cheap spread over removes.
  if (++_gaps > _members.size() / 2) CloseGaps();
}

const std::vector<RenderWorld::Member>& RenderWorld::Members() const {
  CloseGaps();
  return _members;
}

void RenderWorld::CloseGaps() const {
  if (_gaps == 0) return;
  std::erase_if(_members, [](const Member& member) { return !member.renderer; });
  _gaps = 0;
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
