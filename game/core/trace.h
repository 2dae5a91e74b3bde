// Trace: the game's side of the game trace — each character's keys, doors, rooms and crown, and how
// the level ended, under the names a reader of the trace knows them by.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tc {

class Behaviour;
class GameObject;

// Tells the game's listeners (GameEvents), and the trace when the run keeps one.
void TraceEvent(const Behaviour& from, std::string_view event, nlohmann::json fields = nlohmann::json::object());

// "Player" for the player (the object tagged so), the object's name for everyone else.
std::string TraceName(const GameObject& character);

}  // namespace tc
