/*
 * Sends each event to the GameEvents listeners and then to the trace, where the run has them, and
 * settles the name a character goes by there.
 */
#include "game/core/trace.h"

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/platform/game_trace.h"
#include "game/core/game_events.h"
#include "game/core/tags.h"

namespace tc {

void TraceEvent(const Behaviour& from, std::string_view event, nlohmann::json fields) {
  // Listeners come first, because the next line moves the fields into Record.
  if (GameEvents* events = from.GetEngine().FindModule<GameEvents>()) events->Publish({event, fields, from});
  if (GameTrace* trace = from.GetEngine().GetServices().trace) trace->Record(event, std::move(fields));
}

std::string TraceName(const GameObject& character) {
  if (character.CompareTag(tags::kPlayer)) return std::string(tags::kPlayer);
  return character.Name();
}

}  // namespace tc
