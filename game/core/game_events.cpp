#include "game/core/game_events.h"

#include <algorithm>

namespace tc {

std::uint64_t GameEvents::Subscribe(Listener listener) {
  _listeners.push_back(Entry{_nextId, std::move(listener)});
  return _nextId++;
}

void GameEvents::Unsubscribe(std::uint64_t id) {
  std::erase_if(_listeners, [id](const Entry& entry) { return entry.id == id; });
}

void GameEvents::Publish(const GameEvent& event) {
  // A copy: a listener may unsubscribe itself (its object going away) while hearing an event.
  std::vector<Entry> listeners = _listeners;
  for (const Entry& entry : listeners) entry.listener(event);
}

}  // namespace tc
