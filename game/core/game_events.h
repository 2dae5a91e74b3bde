// GameEvents: every event of the game trace, told as it happens to whoever presents it (sounds,
// shakes, pulses), whether or not the run keeps a trace. Listeners only watch: what they do must
// never change how the level plays.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/engine_module.h"

namespace tc {

class Behaviour;
class Engine;

struct GameEvent {
  // The trace's event name ("key", "trap", "fight") and its fields.
  std::string_view name;
  const nlohmann::json& fields;
  // The behaviour that told it: where it happened.
  const Behaviour& from;
};

class GameEvents : public EngineModule {
 public:
  using Listener = std::function<void(const GameEvent&)>;

  explicit GameEvents(Engine& engine) { (void)engine; }

  // Returns an id for Unsubscribe. A listener added while an event is told hears the next one.
  std::uint64_t Subscribe(Listener listener);
  void Unsubscribe(std::uint64_t id);
  void Publish(const GameEvent& event);

 private:
  struct Entry {
    std::uint64_t id = 0;
    Listener listener;
  };
  std::vector<Entry> _listeners;
  std::uint64_t _nextId = 1;
};

}  // namespace tc
