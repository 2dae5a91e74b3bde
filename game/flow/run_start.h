// StartRun: how a run opens — at the start-up scene, or at a scene named on the command line with
// the global manager brought up first, so a level played that way goes on through the cycle.
#pragma once

#include <string>
#include <string_view>

namespace tc {

class Engine;

// The scene that holds only the global manager; a run opens there unless told otherwise.
inline constexpr std::string_view kStartUpScene = "Boot";

// Loads `scene` outside any frame; false with a message when it does not load. Any scene but the
// start-up one comes after the start-up scene's manager, which then plays it in place of the
// stored level. Every way of naming the first scene goes through here.
bool StartRun(Engine& engine, std::string_view scene, std::string* error);

}  // namespace tc
